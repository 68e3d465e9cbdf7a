// The headless host: nothing is shown and no input arrives but what tests
// and scripts inject (compat/detail/host.h).
#include "compat/detail/host.h"

namespace compat::host {
namespace {
class Headless final : public Host {
 public:
  const char* name() const override { return "headless"; }
  void present(const desktop::Framebuffer&, const RECT&) override {}
  void poll(std::vector<InputEvent>*) override {}
};
}  // namespace

std::unique_ptr<Host> make_headless() { return std::make_unique<Headless>(); }
}  // namespace compat::host
