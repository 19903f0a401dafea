#include "platform/core/base/context.h"

namespace pf {

Context& context() {
  static Context c;
  return c;
}

void installBackend(std::unique_ptr<Backend> backend) { context().backend = std::move(backend); }

Backend* currentBackend() { return context().backend.get(); }

}  // namespace pf
