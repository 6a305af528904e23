#pragma once

namespace vlt {

// What a window that decides no value returns: it did its work, or it was cancelled (Cancel,
// Escape, the close box, or a failure it has already reported).
enum class Outcome { Completed, Cancelled };

}  // namespace vlt
