#pragma once

#include <QRect>
#include <array>

// Where the window puts things over the lobby background; the art is drawn around them.
namespace skingen::lobby {

inline constexpr QSize kSize{1024, 700};
inline constexpr QRect kBrowser{295, 222, 593, 329};
inline constexpr QSize kSlotSize{148, 40};
inline constexpr int kSlotTop = 180;
inline constexpr std::array<int, 4> kSlotLeft{295, 444, 593, 742};
inline constexpr QSize kLanternSize{44, 44};
inline constexpr QPoint kCloseLantern{903, 197};
inline constexpr QPoint kMinimiseLantern{897, 277};

// The slot row and the browser share one frame; the last slot reaches two pixels past the
// browser's right edge.
inline constexpr QRect kFrameInner{295, 180, 595, 371};
inline constexpr int kFrameWidth = 8;

// Band under the frame that carries the notice text; kept free of other ornament.
inline constexpr QRect kNoticeBand{295, 562, 595, 44};

inline QRect slotRect(int index)
{
    return {QPoint(kSlotLeft[index], kSlotTop), kSlotSize};
}

} // namespace skingen::lobby
