#pragma once
// The one error type of scoring and report writing.
#include <stdexcept>

namespace vlt {

// A missing or malformed installation file (tables, paragraphs, INVAL.TXT), a record scoring
// cannot use, or a report that could not be written. what() is one clear line naming the file
// and what was wrong.
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vlt
