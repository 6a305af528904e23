#pragma once
// The operations of the Supervisor Options window, as the supervisor picks them.

namespace vlt {

enum class SupervisorOperation { PrintCurrent, PrintSelected, PrintAll, VerifyData, DeleteNames };

}  // namespace vlt
