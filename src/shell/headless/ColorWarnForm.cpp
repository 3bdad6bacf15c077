// ColorWarnForm.cpp: the dye-count question's texts.
#include "shell/headless/ColorWarnForm.h"

std::string ColorWarnForm::InformationLine() const {
  return "A " + std::to_string(NewCount) + "-color sample " + "has been found when loading " +
         std::to_string(EstablishedCount) + "-color samples.";
}

std::string ColorWarnForm::EstablishedCaption() const { return std::to_string(EstablishedCount) + "-Color"; }

std::string ColorWarnForm::NewCaption() const { return std::to_string(NewCount) + "-color"; }
