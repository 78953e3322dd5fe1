/*
 * Fills one result row and remembers its outcome. The two marks are switched as opposites, so a
 * row never shows both after Init when both are assigned.
 */
#include "ending/result_line.h"

SH_DESCRIBE(ResultLine) {
  SH_FIELD(titleText);
  SH_FIELD(titleDesriptionText);
  SH_FIELD(complete);
  SH_FIELD(notComplete);
}

void ResultLine::Init(const std::string& title, const std::string& titleDescription, bool isComplete) {
  isComplete_ = isComplete;
  if (titleText) titleText->SetText(title);
  if (titleDesriptionText) titleDesriptionText->SetText(titleDescription);
  if (complete) complete->SetActive(isComplete);
  if (notComplete) notComplete->SetActive(!isComplete);
}
