// The browser build runs without threads (they would need cross-origin
// isolation headers that a plain static host does not send): a background
// job runs at once, on the game thread. Lazy loading still pays off there:
// music is streamed instead of decoded whole, pictures decode when first
// drawn; only the short effects decode at load, as they would anyway.
#include "platform/core/base/background_thread.h"

namespace pf {

void runInBackground(std::function<void()> job) { job(); }

}  // namespace pf
