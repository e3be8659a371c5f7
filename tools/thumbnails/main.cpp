// Renders "<name>_thumb.png" for every catalogue model item from its own bundle, with the game's renderer,
// off-screen. Usage: render_thumbnails [content folder] [size]   (defaults: the source tree, 128)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "game/items/ModelItem.h"
#include "game/items/ThumbnailRenderer.h"

int main(int argc, char** argv) {
    const std::string content = argc > 1 ? argv[1] : GAME_SOURCE_DIR "/content";
    // atoi gives 0 for text that is not a number, so the range check below turns that away too.
    const int size = argc > 2 ? std::atoi(argv[2]) : 128;
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "size must be 1..1024\n");
        return 2;
    }
    engine::Content::SetRoot(content);
    // Declared before the world, so it is destroyed after it; its device is what each thumbnail is
    // drawn with.
    auto display = engine::Display::CreateHeadless(size, size);
    if (!display || display->IsNull()) {
        std::fprintf(stderr, "no off-screen GL device\n");
        return 1;
    }
    engine::World world;
    int failed = 0, written = 0;
    for (ModelItem* item : engine::Resources::LoadAll<ModelItem>("items/models")) {
        if (ThumbnailRenderer::Write(*item, size, display->GetDevice())) {
            std::printf("%s\n", item->GetThumbnailPath().c_str());
            ++written;
        } else {
            // One failing item does not stop the rest; it just makes the run as a whole fail.
            ++failed;
        }
    }
    std::printf("%d thumbnails written, %d failed\n", written, failed);
    // Finding no items also counts as a failure, so 0 written and 0 failed exits with 1.
    return failed == 0 && written > 0 ? 0 : 1;
}
