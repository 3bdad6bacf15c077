// FileIO.h: whole-file reads with a size cap, and writes that never leave a half-written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FileIO {

// Largest file a reader takes into memory unless it asks for another cap.
constexpr uint64_t kDefaultMaxBytes = uint64_t(1) << 30;

// Where a read buffer starts. The kernel copies a file into memory several times slower on
// some machines when the target lies a few bytes past a page start, where the heap puts large
// blocks (a 294 KB read: 120-191 us at page offsets 8-24, 17-28 us at 0).
inline constexpr size_t kReadBufferAlignment = 4096;

// Leaves elements that a resize adds uninitialised, so a buffer that a read fills next is not
// zeroed first. Elements built from a value are built as usual. Storage starts on a page.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(kReadBufferAlignment)));
  }
  void deallocate(T* p, size_t) noexcept { ::operator delete(p, std::align_val_t(kReadBufferAlignment)); }
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using ByteBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// Reads the whole file. False with a reason ("cannot open", "larger than ...") on failure;
// bytes is then empty.
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
             uint64_t maxBytes = kDefaultMaxBytes);
// The same into a buffer kept from file to file: its bytes are not zeroed before the read.
bool ReadAll(const std::string& path, ByteBuffer& bytes, std::string& error,
             uint64_t maxBytes = kDefaultMaxBytes);

// Writes to a temporary file in the same folder (under a shortened name when the target's own
// name is too long to carry the temporary's additions), flushes it to disk, then renames it over path.
// On any failure the temporary file is removed, an existing file at path is left as it was,
// and error says why. A target that exists but is not a regular file is refused. A target
// reached through symbolic links is the file the last link names, created when missing; a
// replaced file keeps its mode and, where this user may set it, its group.
bool WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
bool WriteAtomically(const std::string& path, std::string_view text, std::string& error);

// True when path (or the file its links name) exists but must not be replaced: no write bit is
// set, or this user may not write it. The rename of a save would replace it all the same, since
// only the folder's permissions bind a rename.
bool IsReadOnlyFile(const std::string& path);

// Removes the temporary files that saves of path (or of the file its links name) left beside it
// when they were killed part-way: only files of this user under the names these saves give,
// and none that a running save holds. The folder is listed at each call (an open of a file as
// large as a project); a save lists each folder once a process only, and takes what that
// listing found for its target, so that many saves into a large folder do not list it each time.
void RemoveStaleTemporaries(const std::string& path);

// The same all-or-nothing write for a file produced piece by piece, so a large image need not
// be held in memory whole. Nothing at path changes before Commit succeeds; an AtomicFile
// dropped without a successful Commit removes its temporary file.
class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Creates the temporary file beside path. False with error ("not a regular file ...",
  // "cannot create a temporary file for ...") when it cannot be started.
  bool Open(const std::string& path, std::string& error);
  // Appends the bytes. After the first failure nothing more is written and every call is false;
  // Commit then reports why.
  bool Append(std::span<const uint8_t> bytes);
  // Rewrites bytes already appended (an offset known only at the end); false, and the file
  // failed, when the range was not written yet.
  bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
  // Flushes the file to disk and renames it over path. On any failure, including an earlier
  // Append or WriteAt, the temporary file is removed and error says why.
  bool Commit(std::string& error);

 private:
  void Discard();

  int fd_ = -1;
  std::string path_;
  std::string tmp_;
  std::string error_;
  uint64_t size_ = 0;
};

}  // namespace FileIO
