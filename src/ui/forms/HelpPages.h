// HelpPages.h: the short help texts of the dialogs, built as one small HTML page and handed to
// the help window. Texts go in as markup, unescaped, so tags in them take effect.
#pragma once

#include <string>
#include <vector>

// The page body of one titled text.
std::string HelpTextBody(const std::string& title, const std::string& text);
// The page body of a list of titled entries; an entry with an empty title gives only its
// "<br><br>". Extra titles or texts beyond the shorter list are ignored.
std::string HelpListBody(const std::vector<std::string>& titles, const std::vector<std::string>& texts);
// "<html>\n<body>\n" + body + "</body>\n</html>\n".
std::string HelpPage(const std::string& body);

// Shows a finished page under a window caption; the program installs the help window, tests a
// recorder. Without one nothing is shown.
class ClHelpPresenter {
 public:
  virtual ~ClHelpPresenter() = default;
  virtual void ShowPage(const std::string& caption, const std::string& page) = 0;
};
// Returns the previous presenter.
ClHelpPresenter* SetHelpPresenter(ClHelpPresenter* presenter);

// The one way the dialogs show help: build the page and show it, modal until closed.
void ShowHelpText(const std::string& caption, const std::string& title, const std::string& text);
void ShowHelpList(const std::string& caption, const std::vector<std::string>& titles,
                  const std::vector<std::string>& texts, int count);
