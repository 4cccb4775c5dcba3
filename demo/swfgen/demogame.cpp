#include "demogame.h"

#include "avm1.h"
#include "shapes.h"

namespace swfgen {
namespace {

constexpr std::int32_t kWidth = 800 * kTwips;
constexpr std::int32_t kHeight = 500 * kTwips;

enum CharacterId : std::uint16_t {
    kFont = 1,
    kScenery,
    kLanternShape,
    kLantern,
    kRuneShape,
    kRune,
    kSparkShape,
    kSpark,
    kTitle,
    kHint,
    kPlays,
    kClicks,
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
        DefineShape3(kLanternShape, {Circle({0, 0}, 34 * kTwips, Rgb(kLanternColour))}),
        DefineSprite(kLantern, kLanternShape),
        DefineShape3(kRuneShape,
                     {Polygon({Px(0, -60), Px(60, 0), Px(0, 60), Px(-60, 0)}, Rgb(0x7A1212)),
                      Circle({0, 0}, 22 * kTwips, Rgb(0x8C6A2C))}),
        DefineSprite(kRune, kRuneShape),
        DefineShape3(kSparkShape,
                     {Polygon({Px(0, -12), Px(8, 0), Px(0, 12), Px(-8, 0)}, Rgb(0xFFFFFF))}),
        DefineSprite(kSpark, kSparkShape),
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
             "点击画面换色，移动鼠标引导光点"),
        Text(kPlays, {20 * kTwips, 400 * kTwips, 452 * kTwips, 484 * kTwips}, 20, 0xD8E6F0,
             Align::Left, ""),
        Text(kClicks, {400 * kTwips, 780 * kTwips, 452 * kTwips, 484 * kTwips}, 20, 0xD8E6F0,
             Align::Right, "点击：0"),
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
        place(7, kClicks, {0, 0}, "clicks"),
        place(8, kSpark, Px(400, 470), "spark"),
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

// ticks = 0; spark._visible = false; clickCount = 0; tint = new Color(lantern);
// palette = [...]; plays.text = "第 " + so.data.plays + " 次进入";
void SetUpState(Avm1& script)
{
    script.Push({"ticks", 0}).Do(Action::SetVariable);
    script.Get({"spark"}).Push({"_visible", 0}).Do(Action::SetMember);
    script.Push({"clickCount", 0}).Do(Action::SetVariable);
    script.Push({"tint"}).Get({"lantern"}).Push({1, "Color"}).Do(Action::NewObject);
    script.Do(Action::SetVariable);
    script.Push({"palette"});
    for (auto colour = std::rbegin(kClickColours); colour != std::rend(kClickColours); ++colour)
        script.Push({std::int32_t(*colour)});
    script.Push({std::int32_t(std::size(kClickColours))}).Do(Action::InitArray);
    script.Do(Action::SetVariable);
    script.Get({"plays"}).Push({"text", "第 "}).Get({"so", "data", "plays"}).Do(Action::Add2);
    script.Push({" 次进入"}).Do(Action::Add2).Do(Action::SetMember);
}

// lantern.property = centre + radius * Math.<function>(ticks / 15)
void SetOrbitCoordinate(Avm1& body, const char* property, int centre, int radius,
                        const char* function)
{
    body.Get({"lantern"}).Push({property, centre, radius});
    body.Get({"ticks"}).Push({15}).Do(Action::Divide);
    body.Call({"Math"}, function, 1).Do(Action::Multiply).Do(Action::Add2);
    body.Do(Action::SetMember);
}

// _root.onEnterFrame: the lantern circles, the rune turns.
Avm1 EveryFrame()
{
    Avm1 body;
    body.Push({"ticks"}).Get({"ticks"}).Do(Action::Increment).Do(Action::SetVariable);
    SetOrbitCoordinate(body, "_x", 400, 280, "cos");
    SetOrbitCoordinate(body, "_y", 250, 110, "sin");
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

// _root.onMouseDown: tint.setRGB(palette[clickCount % palette.length]); clickCount++;
// clicks.text = "点击：" + clickCount; so.data.clicks = clickCount; so.flush();
Avm1 OnClick()
{
    Avm1 body;
    body.Get({"palette"}).Get({"clickCount"});
    body.Push({std::int32_t(std::size(kClickColours))}).Do(Action::Modulo);
    body.Do(Action::GetMember);
    body.Call({"tint"}, "setRGB", 1).Do(Action::Pop);
    body.Push({"clickCount"}).Get({"clickCount"}).Do(Action::Increment);
    body.Do(Action::SetVariable);
    body.Get({"clicks"}).Push({"text", "点击："}).Get({"clickCount"}).Do(Action::Add2);
    body.Do(Action::SetMember);
    body.Get({"so", "data"}).Push({"clicks"}).Get({"clickCount"}).Do(Action::SetMember);
    body.Call({"so"}, "flush", 0).Do(Action::Pop);
    return body;
}

Tag FrameScript()
{
    Avm1 script;
    CountThisStart(script);
    SetUpState(script);
    script.Get({"_root"}).Push({"onEnterFrame"}).Function(EveryFrame()).Do(Action::SetMember);
    script.Get({"_root"}).Push({"onMouseDown"}).Function(OnClick()).Do(Action::SetMember);
    script.Get({"_root"}).Push({"onMouseMove"}).Function(OnMouseMove()).Do(Action::SetMember);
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
