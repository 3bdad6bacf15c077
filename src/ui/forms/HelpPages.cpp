// HelpPages.cpp: the dialogs' help texts as one small HTML page for the help window.
#include "ui/forms/HelpPages.h"

#include <algorithm>

namespace {
// Help texts are wrapped in HTML by the body builders, closed into a page by HelpPage and passed
// to the presenter held here. The pointer is not owned, so a presenter has to be replaced or set
// to null before it is destroyed. While it is null, showing help does nothing.
ClHelpPresenter* gPresenter = nullptr;

void Present(const std::string& caption, const std::string& body) {
  // The page goes to the window as text: no file is written for it.
  if (gPresenter) gPresenter->ShowPage(caption, HelpPage(body));
}
}  // namespace

std::string HelpTextBody(const std::string& title, const std::string& text) {
  return "<b><font face='Arial' size='5'>" + title + ":</font></b><br><br>" + "<font size='4'>" + text + "</font>";
}

std::string HelpListBody(const std::vector<std::string>& titles, const std::vector<std::string>& texts) {
  std::string body;
  const size_t count = std::min(titles.size(), texts.size());
  for (size_t i = 0; i < count; ++i) {
    if (!titles[i].empty()) body += "<b><font face='Arial' size='4'>" + titles[i] + ":</font></b><br><br>" + texts[i];
    body += "<br><br>";
  }
  return body;
}

std::string HelpPage(const std::string& body) { return "<html>\n<body>\n" + body + "</body>\n</html>\n"; }

ClHelpPresenter* SetHelpPresenter(ClHelpPresenter* presenter) {
  ClHelpPresenter* old = gPresenter;
  gPresenter = presenter;
  return old;
}

void ShowHelpText(const std::string& caption, const std::string& title, const std::string& text) {
  Present(caption, HelpTextBody(title, text));
}

void ShowHelpList(const std::string& caption, const std::vector<std::string>& titles,
                  const std::vector<std::string>& texts, int count) {
  // A negative count becomes 0 before the cast; -1 cast directly would be a huge size_t and let
  // the whole list through.
  const size_t n = static_cast<size_t>(std::max(0, count));
  // Each list is cut against its own size: count 5 with 3 titles and 4 texts copies 3 and 4, and
  // HelpListBody then pairs 3.
  const std::vector<std::string> t(titles.begin(), titles.begin() + static_cast<long>(std::min(n, titles.size())));
  const std::vector<std::string> x(texts.begin(), texts.begin() + static_cast<long>(std::min(n, texts.size())));
  Present(caption, HelpListBody(t, x));
}
