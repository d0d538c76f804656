/*
 * Describes the main window as data: controlTable returns one row a control, and buildMainControls
 * walks the rows to create, place and bind the widgets. Positions at the right and bottom edges
 * come from the W and H passed in; the rest are fixed twips. tabOrder reads the same rows, so the
 * keyboard order has no second list to keep in step. statusText gives the status row its text and
 * buildMainControls the text to measure, so the width passed in belongs to the text shown.
 */
#include "ControlTable.h"

#include "ShellTexts.h"

#include <algorithm>

namespace murvo::shell {

// Row order matters twice. A container has to come before the rows that name it, as PicA does
// before PicB, because the builder looks the parent up among the controls already made. Later
// siblings also lie above earlier ones in Qt: IMBar spans the two title images, so it must come
// first or it would cover them. Every row needs a bind, which the builder calls without a test,
// and its kind must produce the type of the handle it binds, since bindTo casts without checking.
std::vector<ControlSpec> controlTable(double W, double H, double statusWidthTwips) {
    using K = ControlKind;
    // With W = 6435, H = 5190 and a status width of 3000, the status line gets left 6435 - 3000 -
    // 120 = 3315 and top 5190 - 180 - 75 = 4935.
    const double statusHeight = 180;
    // One row a control, kept a row a line where it fits.
    // clang-format off
    return {
        {.name = "IMBar", .kind = K::Image, .rect = {720, 0, W - 675, 375}, .bind = bindTo<&MainControls::titleBar>},
        {.name = "Immin", .kind = K::Image, .rect = {W - 630, 75, 255, 240}, .toolTip = "最小化", .bind = bindTo<&MainControls::minimiseImage>},
        {.name = "Imclose", .kind = K::Image, .rect = {W - 315, 75, 255, 240}, .toolTip = "关闭", .bind = bindTo<&MainControls::closeImage>},
        {.name = "PicA", .kind = K::PictureBox, .rect = {180, 540, 2655, 2385}, .toolTip = "预览", .tabStop = 3, .bind = bindTo<&MainControls::monitor>},
        {.name = "PicB", .kind = K::PictureBox, .rect = {165, 225, 2280, 1680}, .toolTip = "预览",
         .container = "PicA", .tabStop = 1, .bind = bindTo<&MainControls::preview>},
        {.name = "List1", .kind = K::ListBox, .rect = {3000, 555, 3255, 2010}, .toolTip = "墙纸列表", .tabStop = 2, .bind = bindTo<&MainControls::wallpaperList>},
        {.name = "XPButton4", .kind = K::Button, .rect = {3120, 2610, 855, 375}, .text = "添 加",
         .toolTip = "添加墙纸到列表", .tabStop = 4, .bind = bindTo<&MainControls::addButton>},
        {.name = "XPButton5", .kind = K::Button, .rect = {4200, 2610, 855, 375}, .text = "删 除",
         .toolTip = "删除选定的墙纸", .tabStop = 5, .bind = bindTo<&MainControls::deleteButton>},
        {.name = "XPButton6", .kind = K::Button, .rect = {5280, 2610, 855, 375}, .text = "重 置", .toolTip = "重置", .tabStop = 6, .bind = bindTo<&MainControls::resetButton>},
        {.name = "Check1", .kind = K::CheckBox, .rect = {180, 3135, 1695, 255}, .text = "程序随系统启动", .tabStop = 7, .bind = bindTo<&MainControls::startWithSystem>},
        {.name = "Check4", .kind = K::CheckBox, .rect = {1920, 3135, 1695, 255}, .text = "显示日历", .value = 1, .tabStop = 9, .bind = bindTo<&MainControls::calendarSwitch>},
        {.name = "Label3", .kind = K::Label, .rect = {4080, 3180, 1170, 180}, .text = "墙纸变换间隔:", .bind = bindTo<&MainControls::intervalLabel>},
        {.name = "Combo2", .kind = K::ComboBox, .rect = {5280, 3120, 975, 300}, .tabStop = 12, .bind = bindTo<&MainControls::intervalChoice>},
        {.name = "Check2", .kind = K::CheckBox, .rect = {180, 3585, 1695, 255}, .text = "启动后自动运行", .tabStop = 8, .bind = bindTo<&MainControls::autoRunSwitch>},
        {.name = "Check3", .kind = K::CheckBox, .rect = {1965, 3585, 1935, 255}, .text = "标题文字(≤55字)", .tabStop = 10, .bind = bindTo<&MainControls::titleSwitch>},
        {.name = "Label4", .kind = K::Label, .rect = {4080, 3630, 1170, 180}, .text = "墙纸变换方式:", .bind = bindTo<&MainControls::orderLabel>},
        {.name = "Combo3", .kind = K::ComboBox, .rect = {5280, 3570, 975, 300}, .entries = {"顺序", "随机"}, .tabStop = 13, .bind = bindTo<&MainControls::orderChoice>},
        {.name = "Text1", .kind = K::TextBox, .rect = {240, 3960, 5970, 285}, .text = kTitlePrompt,
         .enabled = false, .maxLength = 55, .tabStop = 11, .bind = bindTo<&MainControls::titleText>},
        {.name = "XPButton2", .kind = K::Button, .rect = {240, 4350, 855, 375}, .text = "系 统",
         .toolTip = "系统显示属性", .tabStop = 14, .bind = bindTo<&MainControls::displayPropertiesButton>},
        {.name = "XPButton9", .kind = K::Button, .rect = {1200, 4350, 855, 375}, .text = "帮 助",
         .toolTip = "快速帮助", .tabStop = 15, .bind = bindTo<&MainControls::quickHelpButton>},
        {.name = "XPButton8", .kind = K::Button, .rect = {2160, 4350, 855, 375}, .text = "主 页",
         .toolTip = "连接程序官方网站", .tabStop = 16, .bind = bindTo<&MainControls::homePageButton>},
        {.name = "XPButton7", .kind = K::Button, .rect = {3120, 4350, 855, 375}, .text = "搜 索",
         .toolTip = "墙纸(壁纸)搜索", .tabStop = 17, .bind = bindTo<&MainControls::webSearchButton>},
        {.name = "XPButton3", .kind = K::Button, .rect = {4380, 4350, 855, 375}, .text = "应 用", .toolTip = "应用",
         .enabled = false, .tabStop = 18, .bind = bindTo<&MainControls::applyButton>},
        {.name = "XPButton1", .kind = K::Button, .rect = {5340, 4350, 855, 375}, .text = "确 定", .toolTip = "确定",
         .bold = true, .tabStop = 19, .bind = bindTo<&MainControls::okButton>},
        {.name = "LbBR", .kind = K::Label,
         .rect = {W - statusWidthTwips - kStatusRightMargin, H - statusHeight - kStatusBottomMargin, statusWidthTwips,
                  statusHeight},
         .text = statusText(), .toolTip = "查看版权所有者信息", .bind = bindTo<&MainControls::statusLine>},
    };
    // clang-format on
}

QStringList tabOrder() {
    // Zero sizes will do here: W, H and the status width change the rectangles but not the names
    // or tab stops.
    std::vector<ControlSpec> rows = controlTable(0, 0, 0);
    // Labels and title images have tab stop 0 and drop out, which leaves the stops 1 to 19.
    std::erase_if(rows, [](const ControlSpec& row) { return row.tabStop == 0; });
    // std::sort does not keep the order of equal elements, so two rows sharing a tab stop would
    // come out in no fixed order. Give a new control a number of its own.
    std::sort(rows.begin(), rows.end(),
              [](const ControlSpec& a, const ControlSpec& b) { return a.tabStop < b.tabStop; });
    QStringList names;
    for (const ControlSpec& row : rows) names << row.name;
    return names;
}

QString statusText() { return QStringLiteral("Murvo 桌面墙纸管理 · 版权所有"); }

}  // namespace murvo::shell
