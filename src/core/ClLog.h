// ClLog.h: the buffered log: entries collect in memory and go to the attached stores in batches.
#pragma once

#include <ctime>
#include <vector>

// One entry. Category and text are cut to 63 and 1023 characters and always terminated; a CR
// or LF inside them becomes a space, so a logged text cannot forge an entry line of its own.
struct St_LogItem {
  std::time_t time = 0;
  char category[64] = {};
  char text[1024] = {};

  St_LogItem() = default;
  St_LogItem(std::time_t when, const char* categoryText, const char* entryText);
};

class ClLog;

// Where flushed entries go. A store detaches itself from its log when it is destroyed.
class ClLogStore {
 public:
  ClLogStore() = default;
  ClLogStore(const ClLogStore&) = delete;
  ClLogStore& operator=(const ClLogStore&) = delete;
  virtual ~ClLogStore();

  // The entries in the order they were made.
  virtual bool Write(const St_LogItem* const* entries, int count) = 0;
  virtual bool IsOpen() = 0;

  void SetOwner(ClLog* owner) { owner_ = owner; }
  ClLog* Owner() const { return owner_; }

 private:
  ClLog* owner_ = nullptr;
};

// Holds up to 256 entries; the next one first flushes them. With write-through every entry is
// handed to the stores as soon as it is made. Stores are not owned.
class ClLog {
 public:
  static constexpr int kCapacity = 256;

  ClLog();
  ClLog(const ClLog&) = delete;
  ClLog& operator=(const ClLog&) = delete;
  // Flushes what is buffered and detaches the stores still attached.
  ~ClLog();

  // An entry stamped with the current time; null texts count as empty. Always true.
  bool Log(const char* category, const char* text);
  bool AddItem(std::time_t time, const char* category, const char* text);
  bool IsFull() const { return count_ == kCapacity; }
  bool IsEmpty() const { return count_ == 0; }
  int Count() const { return count_; }
  // Hands the buffered entries to every open store in attachment order, then empties the
  // buffer whether any store took them or not. Always true.
  bool Flush();

  void SetWriteThrough(bool on) { writeThrough_ = on; }

  // Null is ignored.
  void AttachStore(ClLogStore* store);
  // Removes every occurrence of the store and clears its owner.
  void DetachStore(ClLogStore* store);

 private:
  std::vector<St_LogItem> items_;
  std::vector<ClLogStore*> stores_;
  int count_ = 0;
  bool writeThrough_ = false;
};
