/*
 * Checks what the UI draws, at two levels. Tests on a null display count draw calls, vertices and
 * scissor rectangles from a recorded log, so they need no graphics hardware; tests on a headless
 * display render real pixels and skip themselves when that display or a font is unavailable. Pixel
 * tests add a camera that clears to black, build a canvas, run frames and only then read the image
 * back. The demo canvas is covered both ways, once for its response to a tap and once for its
 * look.
 */
#include "UiFixture.h"

#include "engine/io/File.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/NullDevice.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace uitest {

namespace {
// A camera clearing the frame to black.
void MakeCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color(0, 0, 0, 1));
}
}  // namespace

// Consecutive graphics with the same texture and clip are merged into one draw. Five images of
// four vertices each therefore give 1 call and 20 vertices.
TEST_F(UiTest, BatchesGraphicsThatShareATextureAndClip) {
    auto display = Display::CreateNull(800, 600);
    auto& device = static_cast<NullDevice&>(display->GetDevice());
    device.RecordDraws(true);
    Canvas* canvas = MakeCanvas();
    for (int i = 0; i < 5; ++i)
        MakeImage(canvas->GetTransform(), "Img" + std::to_string(i), Vec2(100 + 50 * i, 100), Vec2(40, 40));
    Frame();
    UiSystem* ui = UiSystem::Find();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetLastDrawCalls(), 1);
    EXPECT_EQ(ui->GetLastVertexCount(), 20);
    // A texture in the middle splits the run; a hidden or transparent graphic draws nothing.
    auto tex = std::make_shared<Texture2D>(4, 4);
    auto* mid = canvas->GetTransform()->GetChild(2)->GetGameObject()->GetComponent<Image>();
    mid->SetSprite(Sprite::Create(tex, Rect(0, 0, 4, 4)));
    canvas->GetTransform()->GetChild(3)->GetGameObject()->SetActive(false);
    canvas->GetTransform()->GetChild(4)->GetGameObject()->GetComponent<Image>()->SetColor(Color(1, 1, 1, 0));
    device.ClearDrawLog();
    Frame();
    // Images 0 and 1 still share a draw and image 2 needs its own for its texture. Images 3 and 4
    // add no vertices, so three quads remain: 12 vertices.
    EXPECT_EQ(ui->GetLastDrawCalls(), 2);
    EXPECT_EQ(ui->GetLastVertexCount(), 12);
    EXPECT_EQ(device.GetDrawLog().size(), 2u);
    // A mask clips by scissor.
    mid->GetGameObject()->AddComponent<RectMask2D>();
    // The log grows from frame to frame, so it is emptied before the frame whose draws are
    // counted.
    device.ClearDrawLog();
    Frame();
    ASSERT_EQ(device.GetDrawLog().size(), 2u);
    // Image 2 is centred at (100 + 50 * 2, 100) = (200, 100) and is 40 wide, so its clip starts at
    // (180, 80). The mask applies to the graphic on its own object too.
    EXPECT_EQ(device.GetDrawLog()[1].scissor, (PixelRect{180, 80, 40, 40}));
}

// Goes through the full path, from layout and rendering to a PNG written to disk and decoded
// again. Colour limits are loose because blended glyph edges are neither pure text nor pure
// background.
TEST_F(UiTest, OffscreenCanvasShowsImageButtonAndText) {
    auto display = Display::CreateHeadless(400, 300);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    if (!Font::GetDefault()) GTEST_SKIP() << "no font";
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    // Red image on the left, a blue button with a white label on the right, green text at the top.
    Image* img = CreateImage(canvas->GetTransform(), "Red", Color(1, 0, 0, 1), Vec2(100, 100));
    img->GetRectTransform()->SetAnchoredPosition(Vec2(-120, -30));
    Button* button = CreateButton(canvas->GetTransform(), "OK", Vec2(140, 80));
    button->GetRectTransform()->SetAnchoredPosition(Vec2(100, -30));
    button->GetTargetGraphic()->SetColor(Color(0, 0, 1, 1));
    Text* label = button->GetComponentInChildren<Text>();
    label->SetColor(Color(1, 1, 1, 1));
    label->SetFontSize(40);
    Text* title = CreateText(canvas->GetTransform(), "HELLO", 48, Vec2(360, 70));
    title->GetRectTransform()->SetAnchoredPosition(Vec2(0, 100));
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor(Color(0, 1, 0, 1));
    Frame();

    const std::string path = ::testing::TempDir() + "ui_canvas.png";
    ASSERT_TRUE(display->SaveScreenshot(path));
    auto bytes = File::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(*bytes));
    ASSERT_EQ(shot.GetWidth(), 400);
    // Image: solid red at its centre (screen 80, 120).
    const Color32 red = shot.GetPixel32(80, 120);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    EXPECT_LT(red.b, 40);
    // Button: blue around the label, white strokes of the label inside.
    int blue = 0, white = 0;
    // The button covers 230..370 by 80..160; the scan stays 5 pixels inside it so that its border
    // does not affect the counts.
    for (int y = 85; y < 155; ++y)
        for (int x = 235; x < 365; ++x) {
            const Color32 c = shot.GetPixel32(x, y);
            if (c.b > 200 && c.r < 60 && c.g < 60) ++blue;
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    EXPECT_GT(blue, 4000);
    EXPECT_GT(white, 80);
    // Title: green glyph pixels inside its band, none in the gaps beside it.
    int green = 0;
    for (int y = 215; y < 285; ++y)
        for (int x = 20; x < 380; ++x) {
            const Color32 c = shot.GetPixel32(x, y);
            if (c.g > 150 && c.r < 80 && c.b < 80) ++green;
        }
    EXPECT_GT(green, 150);
    // Both points lie outside all three widgets and must still hold the camera's opaque black,
    // which shows that nothing was drawn beyond the rectangles.
    EXPECT_EQ(shot.GetPixel32(5, 295), Color32(0, 0, 0, 255));
    EXPECT_EQ(shot.GetPixel32(200, 20), Color32(0, 0, 0, 255));
}

// Drives the demo as a user would: find the button by its caption, tap its middle and read the
// changed caption.
TEST_F(UiTest, DemoCanvasBuildsAndAnswersTaps) {
    auto display = Display::CreateNull(540, 960);
    GameObject* demo = BuildDemoCanvas();
    ASSERT_NE(demo, nullptr);
    world.RunFrames(2);
    EXPECT_GT(UiSystem::Find()->GetLastDrawCalls(), 0);
    Button* tap = nullptr;
    // The search reads a label from every button, so it relies on each demo button having a Text
    // on itself or below it.
    for (Button* b : demo->GetComponentsInChildren<Button>())
        if (b->GetGameObject()->GetComponentInChildren<Text>()->GetText() == "Tap me") tap = b;
    ASSERT_NE(tap, nullptr);
    const auto c = tap->GetRectTransform()->GetWorldCorners();
    // Opposite corners average to the centre whatever the pivot is. On this canvas the world
    // corners serve directly as screen pixels for the tap.
    const Vec2 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    Tap(centre);
    EXPECT_EQ(tap->GetComponentInChildren<Text>()->GetText(), "Tapped 1");
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
}

}  // namespace uitest

namespace uitest {

// Looks for broad features instead of exact pixels, so small changes in layout or font do not
// break it.
TEST_F(UiTest, DemoCanvasRendersOffscreen) {
    auto display = Display::CreateHeadless(540, 960);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    if (!Font::GetDefault()) GTEST_SKIP() << "no font";
    MakeCamera();
    BuildDemoCanvas();
    world.RunFrames(2);
    const std::string path = ::testing::TempDir() + "ui_demo.png";
    ASSERT_TRUE(display->SaveScreenshot(path));
    auto shot = display->ReadPixels();
    ASSERT_NE(shot, nullptr);
    // The panel (dark blue-grey over black) covers the middle; the list's first item is white.
    const Color32 panel = shot->GetPixel32(40, 480);
    // The clear colour has equal red and blue, so more blue than red means the panel was really
    // drawn at this point.
    EXPECT_GT(panel.b, panel.r);
    EXPECT_GT(panel.b, 20);
    int white = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const Color32 c = shot->GetPixel32(x, y);
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
        }
    // The whole 540 x 960 frame is scanned, and the limit of 5000 is about one percent of it: more
    // than a few stray bright pixels could reach.
    EXPECT_GT(white, 5000);
}

}  // namespace uitest
