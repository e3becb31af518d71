/*
 * Turns a layout record or run-time arguments into a button that can be placed, stepped and drawn.
 * Set-up measures the face pieces, and the geometry calls then fix the rectangles and run Layout,
 * which stores positions as offsets from the centre of the touch box. Each step, HandleTouch moves
 * the press state and Animate moves a label too wide for the box. Drawing adds the centre back and
 * reads that state without changing it. Sprites and fonts come from shared singletons, so colour,
 * alpha and scale are set before use, and tints are undone afterwards.
 */
#include "gui/GuiButton.h"

#include "engine/core/TextTable.h"
#include "gui/Font.h"
#include "gui/GlesSprite.h"
#include "gui/GuiGroup.h"
#include "gui/GuiList.h"
#include "gui/InterfaceManager.h"
#include "gui/NestedClip.h"
#include "gui/SpriteBank.h"
#include "gui/TextRenderer.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int32_t FirstFaceEntry = 2;
constexpr int32_t SecondFaceEntry = 5;
// The same bank entry as the second face sprite, so the face and the badges can share one sprite
// object and its scale; DrawCaptions therefore sets the scale again.
constexpr int32_t BadgeEntry = 5;
constexpr int32_t CaptionBadge = 25;
constexpr int32_t Caption2Badge = 21;
constexpr int32_t Caption2AltBadge = 22;
constexpr int32_t MarkerText = 88;
constexpr int32_t SelectedLowFace = 30;
constexpr int32_t CaptionFont = 3;
constexpr int32_t FitFont = 3;
// Also works as a switch: LabelWidth measures with FitFont when it gets exactly this limit, and
// with the button's current font for any other.
constexpr int32_t FitWidthLimit = 99999999;
constexpr int32_t MarqueeWidthLimit = 9999;
constexpr int32_t LabelMargin = 2;
// The -15 in Animate is MarqueePause less this gap (5 - 20), so changing either constant means
// changing that number too.
constexpr int32_t MarqueeGap = 20;
// Sprites are drawn at half their frame size, so a width or height from FrameBox needs this factor
// before it is compared with screen positions.
constexpr float HalfScale = 0.5f;
// Selected buttons from the second face sprite show a fixed face by their normal base.
constexpr struct {
    int32_t face, selected;
} SelectedFaces[] = {{1162, 1189}, {1225, 1189}, {1180, 1216}, {1252, 1270}, {1450, 1459}};

struct Box {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Rectangle 0 of a frame; empty when the sprite or the frame lacks it.
Box FrameBox(const GlesSprite* sprite, int32_t frame) {
    Box box;
    if (sprite && frame >= 0) sprite->GetFrameRectEx(frame, 0, &box.x, &box.y, &box.w, &box.h);
    return box;
}

bool HasRect(const GlesSprite* sprite, int32_t frame) {
    return sprite && frame >= 0 && sprite->GetFrameRectCount(frame) > 0;
}

GlesSprite* BankSprite(int32_t entry) {
    SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(entry) : nullptr;
}

bool OneOf(int32_t value, std::initializer_list<int32_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool Inside(const TouchRect& box, float x, float y) {
    return box.Holds(x, y);
}

} // namespace

GuiButton::GuiButton(const InterfaceLevel* level, int32_t recordIndex)
    : GuiElement(ButtonType, level, recordIndex) {}

// The button value is not in the record and is set to -1. The label is not owned, because its text
// belongs to the text table.
void GuiButton::Init() {
    SetupWithTextId(Word(5), Word(6), Word(7), Word(11), Word(8), Word(9), Word(10), Word(12), -1,
                    false);
}

void GuiButton::SetupWithTextId(int32_t iconA, int32_t iconB, int32_t iconC, int32_t sprite,
                                int32_t kept, int32_t id, int32_t face, int32_t pressed,
                                int32_t buttonValue, bool owns, int32_t altA, int32_t altB,
                                int32_t altC) {
    // Kept so that RefreshTexts can look the label up again. Setup does not touch textId, so a
    // button set up directly with a borrowed label loses that label to the table's text, or to
    // null, at the next refresh.
    textId = id;
    const TextTable* texts = TextTable::GetInstance();
    const char* text = id >= 0 && texts ? texts->GetText(id) : nullptr;
    Setup(iconA, iconB, iconC, sprite, kept, text, face, pressed, buttonValue, owns, altA, altB,
          altC);
}

void GuiButton::Setup(int32_t iconA, int32_t iconB, int32_t iconC, int32_t sprite, int32_t kept,
                      const char* text, int32_t face, int32_t pressed, int32_t buttonValue,
                      bool owns, int32_t altA, int32_t altB, int32_t altC) {
    icons[0] = iconA;
    icons[1] = iconB;
    icons[2] = iconC;
    const int32_t alts[3] = {altA, altB, altC};
    // A negative alternative falls back to the normal icon in the same place.
    for (int i = 0; i < 3; ++i) altIcons[i] = alts[i] < 0 ? icons[i] : alts[i];
    iconSprite = sprite;
    aux = kept;
    value = buttonValue;
    ownsLabel = owns;
    faceBase = currentBase = face;
    pressedBase = pressed < 0 ? face : pressed;
    state = Idle;
    // Width and height are summed again from the pieces below. The rectangles, cols and rows keep
    // their old values until SetGeometry or SetPosition runs.
    posX = posY = width = height = 0;

    const GlesSprite* faces = FaceSprite(face);
    const int32_t anim = face % SecondFaceSprite;
    float* widths[3] = {&leftW, &midW, &rightW};
    float* heights[3] = {&topH, &midH, &bottomH};
    for (int column = 0; column < 3; ++column) {
        // The pieces are numbered down each column, so +1, +4 and +7 are the middle pieces of the
        // left, middle and right columns. Face 1162 gives anim 162 and measures pieces 163, 166
        // and 169.
        const int32_t frame = faces ? faces->GetAnimFrameIndex(anim + 3 * column + 1, 0) : -1;
        const Box box = FrameBox(faces, frame);
        *widths[column] = box.w * HalfScale;
        *heights[column] = box.h * HalfScale;
        width += *widths[column];
        height += *heights[column];
    }

    if (owns && text) {
        // The label points into ownLabel, so any change to that string must set the label again. A
        // borrowed label is kept as a bare pointer and must outlive its use here.
        ownLabel = text;
        label = ownLabel.c_str();
    } else {
        label = text;
    }
    hasCaption = hasCaption2 = false;
    caption.clear();
    caption2.clear();
}

GlesSprite* GuiButton::FaceSprite(int32_t base) {
    return BankSprite(base < SecondFaceSprite ? FirstFaceEntry : SecondFaceEntry);
}

void GuiButton::SetTextId(int32_t id) {
    textId = id;
    const TextTable* texts = TextTable::GetInstance();
    label = id >= 0 && texts ? texts->GetText(id) : nullptr;
    ownsLabel = false;
}

void GuiButton::RefreshTexts() {
    // An owned text has no table entry to reload, so the label becomes null, which measuring,
    // scrolling and drawing all treat as no label.
    if (ownsLabel) {
        label = nullptr;
        return;
    }
    const TextTable* texts = TextTable::GetInstance();
    label = textId >= 0 && texts ? texts->GetText(textId) : nullptr;
}

void GuiButton::SetCaption(const char* text) {
    // Null hides the badge, while an empty string still shows it without text.
    hasCaption = text != nullptr;
    caption = text ? text : "";
}

void GuiButton::SetCaption2(const char* text, bool alt) {
    hasCaption2 = text != nullptr;
    caption2 = text ? text : "";
    caption2Alt = alt;
}

void GuiButton::SetGeometry(float x, float y, float w, float h) {
    area = touchRect = rect = TouchRect{x, y, x + w, y + h};
    posX = x;
    posY = y;
    width = w;
    height = h;
    Layout();
}

// Moves the button at its current width and height. The area's left and top stay where they are: a
// keep flag stretches the touch box to the area's far edge, otherwise that edge is moved to fit
// the size. With width 80, x 10 and an area from 0 to 100, keeping gives a touch box of 10 to 100;
// not keeping gives an area of 0 to 80.
void GuiButton::SetPosition(float x, float y, bool keepAreaRight, bool keepAreaBottom) {
    posX = x;
    posY = y;
    rect = touchRect = TouchRect{x, y, x + width, y + height};
    if (keepAreaRight)
        touchRect.right = std::max(touchRect.right, area.right);
    else
        area.right = area.left + width;
    if (keepAreaBottom)
        touchRect.bottom = std::max(touchRect.bottom, area.bottom);
    else
        area.bottom = area.top + height;
    cols = midW != 0 ? (area.right - area.left - leftW - rightW) / midW : 0;
    // From one full column up, the touch box shrinks or grows to the whole columns drawn. An area
    // 100 wide with edges of 10 and a middle of 30 gives 2.67 columns, so two are drawn and the
    // box is 80 wide.
    if (cols >= 1) {
        touchRect.right = touchRect.left + GetContentWidth();
        touchRect.bottom = touchRect.top + GetHeight();
    }
    Layout();
}

void GuiButton::Layout() {
    // A face without a middle piece has zero size here, and the test avoids dividing by it.
    cols = midW != 0 ? (area.right - area.left - rightW - leftW) / midW : 0;
    rows = midH != 0 ? (area.bottom - area.top - bottomH - topH) / midH : 0;
    // Drawing truncates the counts, so a fraction below one would lose the middle piece
    // altogether; it is raised to one full piece.
    if (cols > 0 && cols < 1) cols = 1;
    if (rows > 0 && rows < 1) rows = 1;
    const float cx = (touchRect.left + touchRect.right) * 0.5f;
    const float cy = (touchRect.top + touchRect.bottom) * 0.5f;
    // Offsets are relative to the touch box centre, which DrawEx passes back in. With posX 0, a
    // centre at 50, a left edge of 10 and four middles of 20, faceX is -40 and rightX is 40, so
    // the right column is drawn at 90.
    faceX = leftW + posX - cx;
    faceY = posY - cy;
    rightX = static_cast<float>(static_cast<int32_t>(static_cast<int32_t>(cols) * midW)) + faceX;
    rightY = faceY;
    labelX = labelY = 0;
    const GlesSprite* iconSheet = BankSprite(iconSprite + 1);
    if (icons[0] >= 0) {
        const int32_t w = FrameBox(iconSheet, icons[0]).w;
        iconAX = faceX + (w / 2) * HalfScale;
        iconAY = 0;
        // Centres the label in the space the icon leaves. The icon is drawn at half size, so a
        // quarter of its frame width is half of what shows: a frame of 40 moves the label by 10,
        // plus a quarter of leftW. Icon B pulls it back the other way.
        labelX += (w + leftW) * 0.25f;
    }
    if (icons[1] >= 0) {
        const int32_t w = FrameBox(iconSheet, icons[1]).w;
        iconBX = rightW + rightX - (w / 2) * HalfScale;
        iconBY = 0;
        labelX -= w * 0.25f;
    }
}

float GuiButton::GetContentWidth() const {
    return leftW + rightW + static_cast<int32_t>(cols) * midW;
}

float GuiButton::GetHeight() const {
    // Without middle rows the height is that of a single middle piece, not the sum of top and
    // bottom.
    if (rows <= 0) return midH;
    return topH + bottomH + static_cast<int32_t>(rows) * midH;
}

float GuiButton::LabelWidth(int32_t limit) const {
    TextRenderer* text = TextRenderer::GetInstance();
    if (!label || !text) return 0;
    // The range runs past the text's end, so a trailing space is measured too.
    return text->GetLineWidth(label, limit, limit == FitWidthLimit ? FitFont : GetLabelFont());
}

// Changes only the width; the rectangles and the layout follow at the next SetPosition.
// SetGeometry would replace the fitted width.
void GuiButton::FitToContent() {
    width = leftW + rightW + LabelWidth(FitWidthLimit);
    const GlesSprite* iconSheet = BankSprite(iconSprite + 1);
    for (int i = 0; i < 3; ++i) {
        if (icons[i] < 0 || !HasRect(iconSheet, icons[i])) continue;
        const int32_t w = FrameBox(iconSheet, icons[i]).w;
        // The first two icons get half their width again as spacing: a frame of 40 adds 30, while
        // the third icon adds 20.
        width += (i < 2 ? w + w / 2 : w) * HalfScale;
    }
    // When the three columns are equally wide, the width is rounded up to whole pieces: 100 with
    // pieces of 16 becomes 112, and 96 stays. The test for at least 1 keeps the integer piece from
    // being zero.
    if (leftW == midW && midW == rightW && leftW >= 1) {
        const auto piece = static_cast<int32_t>(leftW);
        if (width / leftW != static_cast<float>(static_cast<int32_t>(width / leftW)))
            width = static_cast<float>((static_cast<int32_t>(width) / piece + 1) * piece);
    }
}

void GuiButton::Reset() {
    state = Idle;
    currentBase = faceBase;
}

void GuiButton::SetInactive() {
    // A selected button ignores this call; Reset is what returns it to idle.
    if (state == Selected) return;
    state = Inactive;
    currentBase = faceBase;
}

void GuiButton::Release() {
    state = Idle;
    currentBase = faceBase;
}

void GuiButton::Click() {
    if (mode == PushButton) {
        // Lasts until the next HandleTouch step, which returns the button to Idle so that it can
        // be pressed again.
        state = Clicked;
        currentBase = faceBase;
        if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->PushEvent(this);
        return;
    }
    state = Clicked;
    if (!parent) return;
    // Set before the parent is told, so a list or group already finds this button selected when
    // its handler runs.
    state = Selected;
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PlaySound(SelectSound, 0, 0, 0);
    if (parent->GetType() == ListType) static_cast<GuiList*>(parent)->SelectItem(this);
    if (parent->GetType() == GroupType) static_cast<GuiGroup*>(parent)->SelectButton(this);
}

void GuiButton::HandleTouch(float x, float y, int32_t stepMs) {
    if (!visible || (mode != PushButton && mode != Selectable)) return;
    const TouchRect box{touchRect.left + x, touchRect.top + y, touchRect.right + x,
                        touchRect.bottom + y};
    switch (state) {
    case Idle:
        if (!enabled) break;
        touch = TouchManager::GetInstance()
                    ? TouchManager::GetInstance()->FindTouchInRect(box, TouchManager::AnyState)
                    : nullptr;
        // Leaves early so that the slide-out test at the end is not reached without a touch.
        if (!touch) return;
        state = Pressed;
        pointerId = touch->pointer;
        currentBase = pressedBase;
        held = 0;
        break;
    case Pressed:
        held += stepMs;
        // The slot belongs to the touch manager and may now hold another pointer; the press ends
        // instead of following that one.
        if (!touch || touch->pointer != pointerId) {
            Release();
        } else if (!(touch->state & TouchManager::Up)) {
            if (touch->state & TouchManager::Cancel)
                Release();
            else
                currentBase = pressedBase;
        } else if (Inside(box, touch->curX, touch->curY) || held <= TapMs) {
            Click();
        }
        break;
    case Clicked:
        state = Idle;
        break;
    case Selected:
        currentBase = faceBase;
        break;
    default:
        break;
    }
    // A finger held outside the box for more than 100 ms ends the press while still down. A tap
    // let go outside after 60 ms has already clicked above and is too short to be released here.
    if (touch && !Inside(box, touch->curX, touch->curY) && held > SlideOutMs) Release();
}

void GuiButton::Animate(int32_t dtMs) {
    if (!label) return;
    const float w = LabelWidth(MarqueeWidthLimit);
    // The 4 is LabelMargin on both sides.
    if (w <= touchRect.right - touchRect.left - 4) {
        marqueeOn = false;
        return;
    }
    marqueeOn = true;
    // Waits at the pause offset for over two seconds, then moves one pixel per call, whatever dtMs
    // is. The offset changes in whole steps, so the exact float comparison holds.
    if (marqueeOffset == MarqueePause) {
        marqueeTime += dtMs;
        if (marqueeTime > MarqueePauseMs) {
            marqueeOffset = MarqueePause - 1;
            marqueeTime = 0;
        }
    } else {
        marqueeOffset -= 1;
        // DrawLabel puts a second copy at the offset plus w plus 20. For a label 200 wide, at
        // offset -215 that copy stands at 5, where the first copy rests during the pause, so the
        // jump back hardly shows.
        if (marqueeOffset < -15 - w) marqueeOffset = MarqueePause;
    }
}

int32_t GuiButton::GetDrawnFaceBase() const {
    if (state != Selected) return currentBase;
    if (currentBase < SecondFaceSprite) return SelectedLowFace;
    // Looked up by the normal base, since currentBase can still be the pressed one just after a
    // click. A base not in the table keeps its current face.
    for (const auto& face : SelectedFaces)
        if (face.face == faceBase) return face.selected;
    return currentBase;
}

// The first match wins. It depends mostly on currentBase, so a press can change the font, and with
// it the measured width and the marquee.
int32_t GuiButton::GetLabelFont() const {
    if (OneOf(currentBase, {12, 1018, 1027, 1288, 1297, 1315, 1324})) return 3;
    if (OneOf(faceBase, {1126, 1135})) return 1;
    if (OneOf(currentBase, {1009, 1099})) return 2;
    if (OneOf(currentBase, {1306, 1333}) && rows <= 2) return 3;
    return 2;
}

int32_t GuiButton::GetLabelColor() const {
    return OneOf(currentBase,
                 {144, 153, 162, 171, 1009, 1072, 1099, 1288, 1315, 1396, 1405, 1432, 1441})
               ? 9
               : 0;
}

void GuiButton::DrawEx(int32_t x, int32_t y, bool pressedIcon) {
    if (!visible) return;
    const float ox = static_cast<float>(x + dx);
    const float oy = static_cast<float>(y + dy);
    const float cx = (touchRect.left + touchRect.right) * 0.5f;
    const float cy = (touchRect.top + touchRect.bottom) * 0.5f;
    DrawFace(ox, oy, cx, cy);
    DrawIcons(ox, oy, cx, cy, pressedIcon);
    DrawLabel(ox, oy, cx, cy);
    DrawCaptions(ox, oy, cx, cy);
}

void GuiButton::DrawFace(float ox, float oy, float cx, float cy) {
    const int32_t base = GetDrawnFaceBase();
    GlesSprite* sprite = FaceSprite(base);
    if (!sprite) return;
    sprite->SetScale(scale * HalfScale, scale * HalfScale, 1.0f);
    if (alpha != 1.0f) sprite->colour = FadedWhite(alpha);
    const int32_t b = base % SecondFaceSprite;
    const int32_t middleColumns = static_cast<int32_t>(cols);
    // A negative count means the area is shorter than top and bottom together; those two are still
    // drawn.
    const int32_t middleRows = rows < 0 ? 0 : static_cast<int32_t>(rows);
    auto column = [&](int32_t first, float columnX, float columnY) {
        float acc = oy + columnY + cy;
        auto piece = [&](int32_t anim) {
            sprite->PaintAnimFrameF(anim, 0, columnX, acc, 0);
            const Box box = FrameBox(sprite, sprite->GetAnimFrameIndex(anim, 0));
            // Truncated after each piece so that the next one starts on a whole pixel: 10 plus a
            // piece of 15 at half size is 17.5, and the next is drawn at 17.
            acc = static_cast<float>(static_cast<int32_t>(acc + box.h * HalfScale));
        };
        piece(first);
        for (int32_t r = 0; r < middleRows; ++r) piece(first + 1);
        piece(first + 2);
    };
    column(b, ox + faceX - leftW + cx, faceY);
    for (int32_t j = 0; j < middleColumns; ++j) column(b + 3, ox + faceX + cx + j * midW, faceY);
    column(b + 6, ox + rightX + cx, rightY);
    // The face sprite is shared through the bank, so a tint left on it would colour whatever is
    // painted with it next.
    if (alpha != 1.0f) sprite->colour = GlesSprite::DefaultColour;
    sprite->SetScale(HalfScale, HalfScale, 1.0f);
}

void GuiButton::DrawIcons(float ox, float oy, float cx, float cy, bool pressedIcon) {
    GlesSprite* sheet = BankSprite(iconSprite + 1);
    if (!sheet) return;
    sheet->SetScale(HalfScale, HalfScale, 1.0f);
    // The third icon sits at the label's centre and is painted first, so the side icons lie over
    // it.
    if (icons[2] >= 0) sheet->PaintFrameF(icons[2], ox + labelX + cx, oy + labelY + iconAY + cy, 0);
    if (icons[0] >= 0) sheet->PaintFrameF(icons[0], ox + iconAX + cx, oy + iconAY + cy, 0);
    if (icons[1] >= 0)
        sheet->PaintFrameF(icons[1] + (pressedIcon ? 1 : 0), ox + iconBX + cx, oy + iconBY + cy, 0);
}

void GuiButton::DrawLabel(float ox, float oy, float cx, float cy) {
    const GlesSprite* sheet = BankSprite(iconSprite + 1);
    // The clip leaves out the margins and the side icons, so a scrolling label cannot run over
    // them. It is held until the function ends and covers both marquee copies.
    float box[4] = {ox + touchRect.left + LabelMargin, oy + touchRect.top,
                    ox + touchRect.right - LabelMargin, oy + touchRect.bottom};
    if (icons[0] >= 0 && HasRect(sheet, icons[0]))
        box[0] += FrameBox(sheet, icons[0]).w * HalfScale;
    if (icons[1] >= 0 && HasRect(sheet, icons[1]))
        box[2] -= FrameBox(sheet, icons[1]).w * HalfScale;
    const NestedClip clip(box);
    TextRenderer* text = TextRenderer::GetInstance();
    Font* font = text ? text->GetFont(GetLabelFont()) : nullptr;
    if (label && font) {
        const int32_t colour = GetLabelColor();
        font->SaveColor();
        font->SetColor(colour);
        // The font is shared, so its alpha and colour are put back after drawing. An alpha of 1.0
        // becomes 256 here.
        const int32_t keptAlpha = font->GetAlpha();
        font->SetAlpha(static_cast<int32_t>(alpha * 256));
        // Only labels in colour 0 get a shadow.
        const int32_t shadow = colour == 0 ? 1 : 0;
        const auto labelY0 = static_cast<int32_t>(cy + labelY + oy);
        if (!marqueeOn) {
            text->DrawString(label, static_cast<int32_t>(marqueeOffset + labelX + cx + ox), labelY0,
                             TextAnchor::HCenter | TextAnchor::VCenter, GetLabelFont(), 0, 0,
                             shadow);
        } else {
            // A scrolling label is anchored at its left edge instead of its centre, and the second
            // copy follows 20 pixels after the end of the first.
            const auto w = static_cast<int32_t>(LabelWidth(MarqueeWidthLimit));
            text->DrawString(label, static_cast<int32_t>(marqueeOffset + touchRect.left + ox),
                             labelY0, TextAnchor::VCenter, GetLabelFont(), 0, 0, shadow);
            text->DrawString(
                label, static_cast<int32_t>(touchRect.left + MarqueeGap + marqueeOffset + ox + w),
                labelY0, TextAnchor::VCenter, GetLabelFont(), 0, 0, shadow);
        }
        font->SetAlpha(keptAlpha);
        font->SetColor(font->GetSavedColor());
    }
}

void GuiButton::DrawCaptions(float ox, float oy, float cx, float) {
    TextRenderer* text = TextRenderer::GetInstance();
    GlesSprite* badges = BankSprite(BadgeEntry);
    const float left = ox + touchRect.left;
    const float top = oy + touchRect.top;
    if (badges) badges->SetScale(HalfScale, HalfScale, 1.0f);
    auto half = [](const Box& box) { return Box{box.x / 2, box.y / 2, box.w / 2, box.h / 2}; };
    if (hasCaption) {
        if (badges) badges->PaintFrameF(CaptionBadge, left, top, 0);
        // Rectangle 0 of the badge frame says where the text goes. A rectangle at 8, 4 sized 40 by
        // 20 halves to 4, 2, 20, 10, so the text is centred 14 right of and 7 below the corner.
        // Without the sprite the box is empty and the text falls on the corner itself.
        const Box r = half(FrameBox(badges, CaptionBadge));
        if (text)
            text->DrawString(caption.c_str(), static_cast<int32_t>(left + r.x + r.w / 2),
                             static_cast<int32_t>(top + r.y + r.h / 2),
                             TextAnchor::HCenter | TextAnchor::VCenter, CaptionFont, 0, 0, 1);
    }
    if (hasCaption2) {
        if (badges)
            badges->PaintFrameF(caption2Alt ? Caption2AltBadge : Caption2Badge, left, top, 0);
        // Measured from the normal badge even when the alternative is shown, so the text keeps its
        // place. It starts at the rectangle's right edge instead of its centre.
        const Box r = half(FrameBox(badges, Caption2Badge));
        if (text)
            text->DrawString(caption2.c_str(), static_cast<int32_t>(left + r.x + r.w),
                             static_cast<int32_t>(top + r.y + r.h / 2), TextAnchor::VCenter,
                             CaptionFont, 0, 0, 1);
    }
    const TextTable* texts = TextTable::GetInstance();
    if (showMarker && text && texts)
        text->DrawString(texts->GetText(MarkerText), static_cast<int32_t>(ox + labelX + cx),
                         static_cast<int32_t>(oy + touchRect.bottom),
                         TextAnchor::HCenter | TextAnchor::Bottom, CaptionFont, 0, 0, 1);
}
