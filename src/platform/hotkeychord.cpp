/*
 * Defines the keys that can be chosen and converts a chord to and from text and to Qt's form, or
 * judges whether it may be used. FindKey is the lookup by keysym behind FormatChord, CheckKey and
 * QtKeyOf; ParseChord goes the other way through KeysymNamed, so the two lookups must cover the
 * same keys. CheckChord adds a comparison with the choice's other keys to CheckKey, and
 * IsValidChoice runs it over a whole choice. The modifier conversions all walk kModifierNames,
 * whose order is also the written order.
 */
#include "platform/hotkeychord.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace platform {
namespace {

// The X keysyms of the default keys.
constexpr std::uint32_t kKeysymF5 = 0xffc2;
constexpr std::uint32_t kKeysymF8 = 0xffc5;
constexpr std::uint32_t kKeysymF9 = 0xffc6;

// The ranges X and Qt both number in order.
constexpr std::uint32_t kKeysymLetterA = 0x61;
constexpr std::uint32_t kKeysymDigit0 = 0x30;
constexpr std::uint32_t kKeysymF1 = 0xffbe;
constexpr int kFunctionKeys = 24;

// One row ties a keysym to its Qt key and to the name that FormatChord writes and ParseChord
// reads.
struct KeyInfo {
    std::uint32_t keysym;
    Qt::Key qtKey;
    const char* name;
    // Typed into every program's text: held alone, it would be taken from all of them.
    bool typing;
};

// The keys outside the letters, digits and function keys that the client offers.
constexpr std::array<KeyInfo, 18> kOtherKeys = {{
    {0x20, Qt::Key_Space, "Space", true},
    {0xff0d, Qt::Key_Return, "Enter", true},
    {0xff09, Qt::Key_Tab, "Tab", true},
    {0xff08, Qt::Key_Backspace, "Backspace", true},
    {0xff1b, Qt::Key_Escape, "Esc", true},
    {0xff63, Qt::Key_Insert, "Ins", true},
    {0xffff, Qt::Key_Delete, "Del", true},
    {0xff50, Qt::Key_Home, "Home", true},
    {0xff57, Qt::Key_End, "End", true},
    {0xff55, Qt::Key_PageUp, "PgUp", true},
    {0xff56, Qt::Key_PageDown, "PgDown", true},
    {0xff51, Qt::Key_Left, "Left", true},
    {0xff52, Qt::Key_Up, "Up", true},
    {0xff53, Qt::Key_Right, "Right", true},
    {0xff54, Qt::Key_Down, "Down", true},
    {0xff13, Qt::Key_Pause, "Pause", false},
    {0xff61, Qt::Key_Print, "Print", false},
    {0xff14, Qt::Key_ScrollLock, "ScrollLock", false},
}};

// What FindKey returns; names such as F12 are computed, so this holds a QString where KeyInfo has
// a literal.
struct NamedKey {
    QString name;
    Qt::Key qtKey;
    bool typing;
};

// Letters, digits and function keys are computed from their offset, the others looked up: 0x63 has
// offset 2 and gives C, 0xffc2 has offset 4 and gives F5. The uppercase keysym 0x41 is not found,
// since a chord holds the unshifted symbol.
std::optional<NamedKey> FindKey(std::uint32_t keysym)
{
    if (keysym >= kKeysymLetterA && keysym < kKeysymLetterA + 26) {
        const int offset = int(keysym - kKeysymLetterA);
        return NamedKey{QString(QChar(u'A' + offset)), Qt::Key(Qt::Key_A + offset), true};
    }
    if (keysym >= kKeysymDigit0 && keysym < kKeysymDigit0 + 10) {
        const int offset = int(keysym - kKeysymDigit0);
        return NamedKey{QString(QChar(u'0' + offset)), Qt::Key(Qt::Key_0 + offset), true};
    }
    // These do not count as typing keys, so CheckKey accepts them without a modifier.
    if (keysym >= kKeysymF1 && keysym < kKeysymF1 + kFunctionKeys) {
        const int offset = int(keysym - kKeysymF1);
        return NamedKey{QStringLiteral("F%1").arg(offset + 1), Qt::Key(Qt::Key_F1 + offset),
                        false};
    }
    const auto other = std::find_if(kOtherKeys.begin(), kOtherKeys.end(),
                                    [keysym](const KeyInfo& key) { return key.keysym == keysym; });
    if (other == kOtherKeys.end())
        return std::nullopt;
    return NamedKey{QString::fromLatin1(other->name), other->qtKey, other->typing};
}

// The inverse of FindKey, and case-sensitive: "C" gives 0x63, while "c", "F05" and "F25" give
// nothing.
std::optional<std::uint32_t> KeysymNamed(QStringView name)
{
    if (name.size() == 1 && name[0] >= u'A' && name[0] <= u'Z')
        return kKeysymLetterA + (name[0].unicode() - u'A');
    if (name.size() == 1 && name[0] >= u'0' && name[0] <= u'9')
        return kKeysymDigit0 + (name[0].unicode() - u'0');
    for (const KeyInfo& key : kOtherKeys) {
        if (name == QLatin1String(key.name))
            return key.keysym;
    }
    // "F1" to "F24", without leading zeros, so that each key has one name.
    for (int number = 1; number <= kFunctionKeys; ++number) {
        if (name == QStringLiteral("F%1").arg(number))
            return kKeysymF1 + std::uint32_t(number - 1);
    }
    return std::nullopt;
}

struct ModifierName {
    std::uint16_t mask;
    Qt::KeyboardModifier qtModifier;
    const char* name;
};
// In the order they are written.
constexpr std::array<ModifierName, 3> kModifierNames = {{
    {kModifierControl, Qt::ControlModifier, "Ctrl"},
    {kModifierAlt, Qt::AltModifier, "Alt"},
    {kModifierShift, Qt::ShiftModifier, "Shift"},
}};

// The enumerator's own number is the array index, so HotkeyId may not have more values than
// HotkeyChoice has entries.
std::size_t IndexOf(HotkeyId id)
{
    return static_cast<std::size_t>(id);
}

} // namespace

HotkeyChoice DefaultHotkeys()
{
    // The entries start with keysym 0, which FindKey does not know; an action left unset here
    // would make the choice invalid.
    HotkeyChoice choice;
    SetKeyOf(choice, HotkeyId::Refresh, {.keysym = kKeysymF5});
    SetKeyOf(choice, HotkeyId::Hide, {.keysym = kKeysymF9});
    SetKeyOf(choice, HotkeyId::Screenshot, {.keysym = kKeysymF8});
    return choice;
}

HotkeyChord KeyOf(const HotkeyChoice& choice, HotkeyId id)
{
    return choice[IndexOf(id)];
}

void SetKeyOf(HotkeyChoice& choice, HotkeyId id, const HotkeyChord& chord)
{
    choice[IndexOf(id)] = chord;
}

QString FormatChord(const HotkeyChord& chord)
{
    const std::optional<NamedKey> key = FindKey(chord.keysym);
    // Modifier bits outside kChordModifiers have no name, so the text is empty rather than
    // silently short of them.
    if (!key || (chord.modifiers & ~kChordModifiers) != 0)
        return {};
    QString text;
    for (const ModifierName& modifier : kModifierNames) {
        if (chord.modifiers & modifier.mask)
            text += QLatin1String(modifier.name) + u'+';
    }
    return text + key->name;
}

std::optional<HotkeyChord> ParseChord(QStringView text)
{
    // Even an empty text splits into one empty part, so last() is valid; that part then names no
    // key.
    const QList<QStringView> parts = text.split(u'+');
    const std::optional<std::uint32_t> keysym = KeysymNamed(parts.last());
    if (!keysym)
        return std::nullopt;
    HotkeyChord chord{.keysym = *keysym};
    // Each modifier at most once and in the written order: a walk that only goes forward.
    auto next = kModifierNames.begin();
    // In "Ctrl+Alt+F9" the walk passes Ctrl, then Alt. In "Alt+Ctrl+F9" it already stands at Shift
    // when Ctrl is sought, so the text is refused.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        next = std::find_if(next, kModifierNames.end(), [&](const ModifierName& modifier) {
            return parts[i] == QLatin1String(modifier.name);
        });
        if (next == kModifierNames.end())
            return std::nullopt;
        chord.modifiers |= next->mask;
        ++next;
    }
    return chord;
}

ChordProblem CheckKey(const HotkeyChord& chord)
{
    const std::optional<NamedKey> key = FindKey(chord.keysym);
    if (!key || (chord.modifiers & ~kChordModifiers) != 0)
        return ChordProblem::UnknownKey;
    // Shift does not count here, since a shifted letter is still typed text: Shift+A is refused,
    // Ctrl+A and Ctrl+Shift+A pass.
    if (key->typing && (chord.modifiers & (kModifierControl | kModifierAlt)) == 0)
        return ChordProblem::TypingKey;
    return ChordProblem::None;
}

ChordProblem CheckChord(const HotkeyChoice& choice, HotkeyId id, const HotkeyChord& chord)
{
    if (const ChordProblem problem = CheckKey(chord); problem != ChordProblem::None)
        return problem;
    for (const HotkeyId other : kHotkeyIds) {
        // The action's own present key is skipped, so choosing it again is no conflict.
        if (other != id && KeyOf(choice, other) == chord)
            return ChordProblem::OtherActionsKey;
    }
    return ChordProblem::None;
}

bool IsValidChoice(const HotkeyChoice& choice)
{
    return std::all_of(kHotkeyIds.begin(), kHotkeyIds.end(), [&choice](HotkeyId id) {
        return CheckChord(choice, id, KeyOf(choice, id)) == ChordProblem::None;
    });
}

bool IsModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// Modifiers without a row in kModifierNames, such as Meta, leave no trace in the mask.
std::uint16_t ChordModifiersOf(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t mask = 0;
    for (const ModifierName& modifier : kModifierNames) {
        if (modifiers & modifier.qtModifier)
            mask |= modifier.mask;
    }
    return mask;
}

QKeyCombination QtKeyOf(const HotkeyChord& chord)
{
    const std::optional<NamedKey> key = FindKey(chord.keysym);
    Qt::KeyboardModifiers modifiers;
    for (const ModifierName& modifier : kModifierNames)
        modifiers.setFlag(modifier.qtModifier, chord.modifiers & modifier.mask);
    // An unknown keysym becomes Key_unknown and keeps its modifiers.
    return QKeyCombination(modifiers, key ? key->qtKey : Qt::Key_unknown);
}

QString WithKeyName(const QString& text, const HotkeyChord& chord)
{
    // A text is cut only if it ends in a closing parenthesis, and then at its last opening one:
    // "Save(all)(F5)" with F9 becomes "Save(all)(F9)". A chord that FormatChord cannot write
    // leaves empty parentheses.
    const qsizetype open = text.lastIndexOf(u'(');
    const QString base = open >= 0 && text.endsWith(u')') ? text.left(open) : text;
    return base + u'(' + FormatChord(chord) + u')';
}

} // namespace platform
