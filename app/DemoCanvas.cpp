// Shows the UI widget demo: text, images, a button that counts taps, a toggle, a slider and a scroll list.

#include "engine/core/Reflection.h"
#include "engine/ui/Factory.h"

namespace app {

class DemoCanvas : public engine::Component {
public:
    void Awake() override { engine::ui::BuildDemoCanvas(); }
};

}  // namespace app

ENGINE_TYPE(app::DemoCanvas, "DemoCanvas", engine::Component) {}
