// ColorWarnForm.h: the texts of the "Data Type Conflict" question and the dye count it keeps.
#pragma once

#include <string>

struct ColorWarnForm {
  int EstablishedCount = 0;
  int NewCount = 0;
  // rdOldColor checked (the default); rbNewColor otherwise.
  bool KeepEstablished = true;

  // "A 5-color sample has been found when loading 4-color samples."
  std::string InformationLine() const;
  // "4-Color" (established) and "5-color" (new), as the two radio buttons read.
  std::string EstablishedCaption() const;
  std::string NewCaption() const;
  // After OK: the established count while rdOldColor is checked, else the new one.
  int KeptCount() const { return KeepEstablished ? EstablishedCount : NewCount; }
};
