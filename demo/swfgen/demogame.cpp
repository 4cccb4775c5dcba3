#include "demogame.h"

#include "avm1.h"
#include "onlinegame.h"
#include "shapes.h"

namespace swfgen {
namespace {

constexpr int kStageWidth = 800, kStageHeight = 500; // pixels
constexpr std::int32_t kWidth = kStageWidth * kTwips;
constexpr std::int32_t kHeight = kStageHeight * kTwips;

// The lantern's circle, in pixels: where its centre starts, its radii, and how far the arrow
// keys may move the centre so that the whole lantern stays on the stage.
constexpr int kLanternRadius = 34;
constexpr int kOrbitX = 400, kOrbitY = 250, kOrbitRadiusX = 280, kOrbitRadiusY = 110;
constexpr int kOrbitMinX = kOrbitRadiusX + kLanternRadius, kOrbitMaxX = kStageWidth - kOrbitMinX;
constexpr int kOrbitMinY = kOrbitRadiusY + kLanternRadius, kOrbitMaxY = kStageHeight - kOrbitMinY;
// Key.getCode() of the arrow keys: left, up, right, down.
constexpr int kFirstArrowKey = 37, kLastArrowKey = 40;

enum CharacterId : std::uint16_t {
    kFont = 1,
    kScenery,
    kLanternShape,
    kLantern,
    kRuneShape,
    kRune,
    kSparkShape,
    kSpark,
    kKeyLampShape,
    kKeyLamp,
    kTitle,
    kHint,
    kPlays,
    kKeys,
    kClicks,
    kServer,
    kStatus,
    kPlayers,
    kBest,
};

constexpr Point Px(std::int32_t x, std::int32_t y)
{
    return {x * kTwips, y * kTwips};
}

Tag Scenery()
{
    return DefineShape3(
        kScenery, {Polygon({Px(0, 380), Px(120, 300), Px(230, 360), Px(380, 270), Px(520, 350),
                            Px(660, 290), Px(800, 360), Px(800, 500), Px(0, 500)},
                           Rgb(0x1C4A66)),
                   Polygon({Px(0, 430), Px(800, 410), Px(800, 500), Px(0, 500)}, Rgb(0x0A2030))});
}

// Shapes of the moving pieces, drawn around their own origin so that script can place them.
std::vector<Tag> Pieces()
{
    return {
        DefineShape3(kLanternShape, {Circle({0, 0}, kLanternRadius * kTwips, Rgb(kLanternColour))}),
        DefineSprite(kLantern, kLanternShape),
        DefineShape3(kRuneShape,
                     {Polygon({Px(0, -60), Px(60, 0), Px(0, 60), Px(-60, 0)}, Rgb(0x7A1212)),
                      Circle({0, 0}, 22 * kTwips, Rgb(0x8C6A2C))}),
        DefineSprite(kRune, kRuneShape),
        DefineShape3(kSparkShape,
                     {Polygon({Px(0, -12), Px(8, 0), Px(0, 12), Px(-8, 0)}, Rgb(0xFFFFFF))}),
        DefineSprite(kSpark, kSparkShape),
        // Drawn white; script colours it at each key press.
        DefineShape3(kKeyLampShape, {Circle({0, 0}, 24 * kTwips, Rgb(0xFFFFFF))}),
        DefineSprite(kKeyLamp, kKeyLampShape),
    };
}

Tag Text(CharacterId id, Rect bounds, int pixelHeight, std::uint32_t rgb, Align align,
         const std::string& text)
{
    return DefineEditText(
        {id, bounds, kFont, std::uint16_t(pixelHeight * kTwips), Rgb(rgb), align, text});
}

std::vector<Tag> Texts()
{
    return {
        DefineDeviceFont(kFont, "_sans"),
        Text(kTitle, {0, kWidth, 22 * kTwips, 82 * kTwips}, 40, 0xFBE3A4, Align::Center,
             "奥凡大陆 演示"),
        Text(kHint, {0, kWidth, 84 * kTwips, 112 * kTwips}, 18, 0x9FB8CC, Align::Center,
             "点击画面换色，方向键移动灯笼，移动鼠标引导光点"),
        Text(kPlays, {20 * kTwips, 360 * kTwips, 452 * kTwips, 484 * kTwips}, 20, 0xD8E6F0,
             Align::Left, ""),
        Text(kKeys, {440 * kTwips, 620 * kTwips, 452 * kTwips, 484 * kTwips}, 20, 0xD8E6F0,
             Align::Right, "按键：0"),
        Text(kClicks, {620 * kTwips, 780 * kTwips, 452 * kTwips, 484 * kTwips}, 20, 0xD8E6F0,
             Align::Right, "点击：0"),
        // The online game's texts, empty while it plays alone: in the top corners beside the
        // title, and in a line above the counters that leaves the key lamp's column free.
        Text(kServer, {16 * kTwips, 260 * kTwips, 6 * kTwips, 30 * kTwips}, 16, 0xD8E6F0,
             Align::Left, ""),
        Text(kStatus, {540 * kTwips, 784 * kTwips, 6 * kTwips, 30 * kTwips}, 16, 0xFBE3A4,
             Align::Right, ""),
        Text(kPlayers, {20 * kTwips, 360 * kTwips, 420 * kTwips, 444 * kTwips}, 18, 0xD8E6F0,
             Align::Left, ""),
        Text(kBest, {440 * kTwips, 780 * kTwips, 420 * kTwips, 444 * kTwips}, 18, 0xD8E6F0,
             Align::Right, ""),
    };
}

std::vector<Tag> Placements()
{
    const auto place = [](std::uint16_t depth, std::uint16_t id, Point at, std::string name) {
        return PlaceObject2({depth, id, at.x, at.y, std::move(name)});
    };
    return {
        place(1, kScenery, {0, 0}, ""),
        place(2, kRune, Px(400, 270), "rune"),
        place(3, kLantern, Px(680, 270), "lantern"),
        place(4, kTitle, {0, 0}, "title"),
        place(5, kHint, {0, 0}, "hint"),
        place(6, kPlays, {0, 0}, "plays"),
        place(7, kKeys, {0, 0}, "keys"),
        place(8, kClicks, {0, 0}, "clicks"),
        place(9, kKeyLamp, Px(400, 468), "keyLamp"),
        place(10, kSpark, Px(400, 470), "spark"),
        place(11, kServer, {0, 0}, kServerField),
        place(12, kStatus, {0, 0}, kStatusField),
        place(13, kPlayers, {0, 0}, kPlayersField),
        place(14, kBest, {0, 0}, kBestField),
    };
}

// so = SharedObject.getLocal("vesk_demo");
// if (!(so.data.plays > 0)) so.data.plays = 0;
// so.data.plays++; so.flush();
void CountThisStart(Avm1& script)
{
    script.Push({"so", "vesk_demo"}).Call({"SharedObject"}, "getLocal", 1);
    script.Do(Action::SetVariable);
    const Avm1::Label counted = script.NewLabel();
    script.Get({"so", "data", "plays"}).Push({0}).Do(Action::Greater).BranchIfTrue(counted);
    script.Get({"so", "data"}).Push({"plays", 0}).Do(Action::SetMember);
    script.Mark(counted);
    script.Get({"so", "data"}).Push({"plays"}).Get({"so", "data", "plays"});
    script.Do(Action::Increment).Do(Action::SetMember);
    script.Call({"so"}, "flush", 0).Do(Action::Pop);
}

// A press that counts: it recolours a piece from a palette, shows the count in a text field
// and saves it in the shared object.
struct Counter {
    const char* count;   // the variable that counts
    const char* piece;   // the recoloured clip
    const char* tint;    // the Color object of the piece
    const char* palette; // the colours the piece takes in turn
    std::vector<std::int32_t> colours;
    const char* field; // the text field that shows "<label><count>"
    const char* label;
    const char* saved; // the member of so.data that keeps the count
};

const Counter kClickCounter = {.count = "clickCount",
                               .piece = "lantern",
                               .tint = "tint",
                               .palette = "palette",
                               .colours = {std::begin(kClickColours), std::end(kClickColours)},
                               .field = "clicks",
                               .label = "点击：",
                               .saved = "clicks"};
const Counter kKeyCounter = {.count = "keyCount",
                             .piece = "keyLamp",
                             .tint = "keyTint",
                             .palette = "keyPalette",
                             .colours = {std::begin(kKeyColours), std::end(kKeyColours)},
                             .field = "keys",
                             .label = "按键：",
                             .saved = "keys"};

// name = [values...]
void SetArray(Avm1& script, const char* name, const std::vector<std::int32_t>& values)
{
    script.Push({name});
    for (auto value = values.rbegin(); value != values.rend(); ++value)
        script.Push({*value});
    script.Push({std::int32_t(values.size())}).Do(Action::InitArray).Do(Action::SetVariable);
}

// count = 0; tint = new Color(piece); palette = [...];
void SetUpCounter(Avm1& script, const Counter& counter)
{
    script.Push({counter.count, 0}).Do(Action::SetVariable);
    script.Push({counter.tint}).Get({counter.piece}).Push({1, "Color"}).Do(Action::NewObject);
    script.Do(Action::SetVariable);
    SetArray(script, counter.palette, counter.colours);
}

// tint.setRGB(palette[count % palette.length]); count++; field.text = label + count;
// so.data.saved = count; so.flush();
void CountPress(Avm1& body, const Counter& counter)
{
    body.Get({counter.palette}).Get({counter.count});
    body.Push({std::int32_t(counter.colours.size())}).Do(Action::Modulo);
    body.Do(Action::GetMember);
    body.Call({counter.tint}, "setRGB", 1).Do(Action::Pop);
    body.Push({counter.count}).Get({counter.count}).Do(Action::Increment);
    body.Do(Action::SetVariable);
    body.Get({counter.field}).Push({"text", counter.label}).Get({counter.count});
    body.Do(Action::Add2).Do(Action::SetMember);
    body.Get({"so", "data"}).Push({counter.saved}).Get({counter.count}).Do(Action::SetMember);
    body.Call({"so"}, "flush", 0).Do(Action::Pop);
}

// ticks = 0; spark._visible = false; keyLamp._visible = false; the counters; the lantern's
// circle and the arrow keys' steps; plays.text = "第 " + so.data.plays + " 次进入";
void SetUpState(Avm1& script)
{
    script.Push({"ticks", 0}).Do(Action::SetVariable);
    script.Get({"spark"}).Push({"_visible", 0}).Do(Action::SetMember);
    script.Get({"keyLamp"}).Push({"_visible", 0}).Do(Action::SetMember);
    SetUpCounter(script, kClickCounter);
    SetUpCounter(script, kKeyCounter);
    script.Push({"orbitX", kOrbitX}).Do(Action::SetVariable);
    script.Push({"orbitY", kOrbitY}).Do(Action::SetVariable);
    // What the arrow keys, left, up, right and down, add to the centre.
    SetArray(script, "stepX", {-kKeyStep, 0, kKeyStep, 0});
    SetArray(script, "stepY", {0, -kKeyStep, 0, kKeyStep});
    script.Get({"plays"}).Push({"text", "第 "}).Get({"so", "data", "plays"}).Do(Action::Add2);
    script.Push({" 次进入"}).Do(Action::Add2).Do(Action::SetMember);
}

// lantern.property = centre + radius * Math.<function>(ticks / 15)
void SetOrbitCoordinate(Avm1& body, const char* property, const char* centre, int radius,
                        const char* function)
{
    body.Get({"lantern"}).Push({property}).Get({centre}).Push({radius});
    body.Get({"ticks"}).Push({15}).Do(Action::Divide);
    body.Call({"Math"}, function, 1).Do(Action::Multiply).Do(Action::Add2);
    body.Do(Action::SetMember);
}

// _root.onEnterFrame: the lantern circles, the rune turns.
Avm1 EveryFrame()
{
    Avm1 body;
    body.Push({"ticks"}).Get({"ticks"}).Do(Action::Increment).Do(Action::SetVariable);
    SetOrbitCoordinate(body, "_x", "orbitX", kOrbitRadiusX, "cos");
    SetOrbitCoordinate(body, "_y", "orbitY", kOrbitRadiusY, "sin");
    body.Get({"rune"}).Push({"_rotation"}).Get({"ticks"}).Push({4}).Do(Action::Multiply);
    body.Do(Action::SetMember);
    return body;
}

// _root.onMouseMove: the spark shows up under the pointer and follows it.
Avm1 OnMouseMove()
{
    Avm1 body;
    for (const char* axis : {"_x", "_y"}) {
        body.Get({"spark"}).Push({axis}).Get({"_root", std::string(axis) + "mouse"});
        body.Do(Action::SetMember);
    }
    body.Get({"spark"}).Push({"_visible", 1}).Do(Action::SetMember);
    return body;
}

// _root.onMouseDown: a click counts, and once online goes to the game server as a score.
Avm1 OnClick()
{
    Avm1 body;
    CountPress(body, kClickCounter);
    PostScore(body, kClickCounter.count);
    return body;
}

// centre = Math.min(highest, Math.max(lowest, centre + steps[arrow]))
void MoveOrbitCentre(Avm1& body, const char* centre, const char* steps, int lowest, int highest)
{
    body.Push({centre, highest, lowest});
    body.Get({centre}).Get({steps}).Get({"arrow"}).Do(Action::GetMember).Do(Action::Add2);
    body.Call({"Math"}, "max", 2).Call({"Math"}, "min", 2).Do(Action::SetVariable);
}

// keyWatch.onKeyDown: every key lights the key lamp and counts; an arrow key then moves the
// lantern's circle: arrow = Key.getCode() - 37, a step when it is 0 to 3.
Avm1 OnKeyDown()
{
    Avm1 body;
    body.Get({"keyLamp"}).Push({"_visible", 1}).Do(Action::SetMember);
    CountPress(body, kKeyCounter);
    const Avm1::Label done = body.NewLabel();
    body.Push({"arrow"}).Call({"Key"}, "getCode", 0).Push({kFirstArrowKey});
    body.Do(Action::Subtract).Do(Action::SetVariable);
    body.Push({0}).Get({"arrow"}).Do(Action::Greater).BranchIfTrue(done);
    body.Get({"arrow"}).Push({kLastArrowKey - kFirstArrowKey}).Do(Action::Greater);
    body.BranchIfTrue(done);
    MoveOrbitCentre(body, "orbitX", "stepX", kOrbitMinX, kOrbitMaxX);
    MoveOrbitCentre(body, "orbitY", "stepY", kOrbitMinY, kOrbitMaxY);
    body.Mark(done);
    return body;
}

// The player calls a Key listener whenever the movie has keyboard focus and a key goes down:
// keyWatch = new Object(); keyWatch.onKeyDown = ...; Key.addListener(keyWatch);
void ListenToKeys(Avm1& script)
{
    script.Push({"keyWatch", 0, "Object"}).Do(Action::NewObject).Do(Action::SetVariable);
    script.Get({"keyWatch"}).Push({"onKeyDown"}).Function(OnKeyDown()).Do(Action::SetMember);
    script.Get({"keyWatch"}).Call({"Key"}, "addListener", 1).Do(Action::Pop);
}

Tag FrameScript()
{
    Avm1 script;
    CountThisStart(script);
    SetUpState(script);
    script.Get({"_root"}).Push({"onEnterFrame"}).Function(EveryFrame()).Do(Action::SetMember);
    script.Get({"_root"}).Push({"onMouseDown"}).Function(OnClick()).Do(Action::SetMember);
    script.Get({"_root"}).Push({"onMouseMove"}).Function(OnMouseMove()).Do(Action::SetMember);
    ListenToKeys(script);
    GoOnline(script);
    return DoAction(script.Code());
}

} // namespace

Movie DemoGame()
{
    Movie movie;
    movie.frame = {0, kWidth, 0, kHeight};
    movie.tags = {FileAttributes(true), SetBackgroundColor(kSkyColour), Scenery()};
    for (auto part : {Pieces(), Texts(), Placements()})
        movie.tags.insert(movie.tags.end(), part.begin(), part.end());
    movie.tags.push_back(FrameScript());
    movie.tags.push_back(ShowFrame());
    return movie;
}

} // namespace swfgen
