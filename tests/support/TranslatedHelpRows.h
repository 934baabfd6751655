/*
 * Supplies two fixed tables of help text, one in Russian and one in Chinese, in the row type that
 * ControlsHelp uses. Each function builds its table on the first call and hands out the same
 * constant table afterwards. The two tables run in parallel: a given index describes the same
 * control in both, so a row added, removed or moved in one needs the same change in the other.
 */
#pragma once

#include "app/ControlsHelp.h"

// The help's rows as a Russian and a Chinese translation might put them, in
// the order and by the devices of ControlsHelp::rows(): the Russian effects
// run about a third longer than the English ones, and the Chinese break
// between any two characters rather than at spaces.

inline const QVector<ControlsHelp::Row> &russianHelpRows()
{
    // The values in a row go by position: translated device, input, effect, then the device's
    // English name. The last stays in English so that a row can be matched to its device whatever
    // the language: "Мышь" and "鼠标" both carry "Mouse". Rows of one device stand together, and all
    // of them repeat both names exactly.
    static const QVector<ControlsHelp::Row> rows = {
        {"Мышь", "перетаскивание средней кнопкой", "вращение вокруг начала координат", "Mouse"},
        {"Мышь", "перетаскивание правой кнопкой", "сдвиг: сцена следует за указателем", "Mouse"},
        {"Мышь", "колесо", "масштаб; у точных колёс пропорционально", "Mouse"},
        {"Мышь", "щелчок левой кнопкой", "выделение объекта", "Mouse"},
        {"Тачпад, однокнопочная мышь", "Ctrl + перетаскивание левой",
         "вращение, как перетаскивание средней", "Touchpad, one-button mouse"},
        {"Тачпад, однокнопочная мышь", "Shift + перетаскивание левой",
         "сдвиг, как перетаскивание правой", "Touchpad, one-button mouse"},
        {"Тачпад", "прокрутка двумя пальцами", "масштаб, как колесом", "Touchpad"},
        {"Тачпад", "щипок", "изменение масштаба", "Touchpad"},
        {"Клавиатура", "Влево, Вправо", "поворот сцены", "Keyboard"},
        {"Клавиатура", "Вверх, Вниз", "наклон сцены", "Keyboard"},
        {"Клавиатура", "Shift + стрелки", "сдвиг сцены", "Keyboard"},
        {"Клавиатура", "+, =, Page Up", "приблизить на одно деление", "Keyboard"},
        {"Клавиатура", "-, Page Down", "отдалить на одно деление", "Keyboard"},
        {"Клавиатура", "Tab, Shift + Tab", "выбрать следующий, предыдущий объект", "Keyboard"},
        {"Клавиатура", "Home", "вернуться к начальному виду", "Keyboard"},
        {"Клавиатура", "от 1 до 6", "кадр целиком или один из его проходов", "Keyboard"},
        {"Клавиатура", "O", "контур: оболочка в трафарете или в экранном пространстве", "Keyboard"},
        {"Клавиатура", "[, ]", "контур в экранном пространстве уже, шире", "Keyboard"},
        {"Клавиатура", "S", "оба контура, разделённые по объекту", "Keyboard"},
        {"Клавиатура", "Ctrl + O", "открыть модель или перетащить её файл в окно", "Keyboard"},
        {"Клавиатура", "Esc", "отменить открытие модели", "Keyboard"},
        {"Клавиатура", "B", "вернуться к дому и дереву", "Keyboard"},
        {"Клавиатура", "F2", "подписать выбранный объект", "Keyboard"},
        {"Клавиатура", "F1, ?", "показать или скрыть эту справку", "Keyboard"},
        {"Клавиатура", "Ctrl + Q", "выйти из программы", "Keyboard"},
        {"Сенсорный экран", "касание", "выбор, как щелчок левой кнопкой", "Touch screen"},
        {"Сенсорный экран", "перетаскивание одним пальцем", "вращение сцены", "Touch screen"},
        {"Сенсорный экран", "перетаскивание двумя пальцами", "сдвиг сцены", "Touch screen"},
        {"Сенсорный экран", "щипок", "изменение масштаба", "Touch screen"},
    };
    // The reference stays valid after the call because the table is static, not a temporary.
    return rows;
}

// Unlike the Russian effects, none of these contains a space, so code that wraps only at spaces
// would see each as a single word. The longest have 14 characters, against 56 for the longest
// Russian one.
inline const QVector<ControlsHelp::Row> &chineseHelpRows()
{
    // As the function is inline, all source files that include this header share one table, and
    // C++ guarantees that it is built once even if the first calls come from several threads.
    static const QVector<ControlsHelp::Row> rows = {
        {"鼠标", "按住中键拖动", "绕原点旋转", "Mouse"},
        {"鼠标", "按住右键拖动", "平移：场景跟随鼠标移动", "Mouse"},
        {"鼠标", "滚轮", "缩放；精细滚轮按比例缩放", "Mouse"},
        {"鼠标", "左键单击", "选择物体", "Mouse"},
        {"触控板、单键鼠标", "Ctrl + 左键拖动", "旋转，同中键拖动", "Touchpad, one-button mouse"},
        {"触控板、单键鼠标", "Shift + 左键拖动", "平移，同右键拖动", "Touchpad, one-button mouse"},
        {"触控板", "双指滚动", "缩放，同滚轮", "Touchpad"},
        {"触控板", "双指捏合", "缩放", "Touchpad"},
        {"键盘", "左、右方向键", "左右转动", "Keyboard"},
        {"键盘", "上、下方向键", "上下倾斜", "Keyboard"},
        {"键盘", "Shift + 方向键", "平移", "Keyboard"},
        {"键盘", "+、=、Page Up", "放大一级", "Keyboard"},
        {"键盘", "-、Page Down", "缩小一级", "Keyboard"},
        {"键盘", "Tab、Shift + Tab", "选择下一个、上一个物体", "Keyboard"},
        {"键盘", "Home", "回到初始视角", "Keyboard"},
        {"键盘", "1 至 6", "完整画面，或其中一个渲染通道", "Keyboard"},
        {"键盘", "O", "轮廓：模板外壳或屏幕空间", "Keyboard"},
        {"键盘", "[、]", "屏幕空间轮廓变窄、变宽", "Keyboard"},
        {"键盘", "S", "两种轮廓，从物体中间分开显示", "Keyboard"},
        {"键盘", "Ctrl + O", "打开模型，或将其文件拖入窗口", "Keyboard"},
        {"键盘", "Esc", "取消打开模型", "Keyboard"},
        {"键盘", "B", "回到房子和树", "Keyboard"},
        {"键盘", "F2", "编辑所选物体的标签", "Keyboard"},
        {"键盘", "F1、?", "显示或隐藏此帮助", "Keyboard"},
        {"键盘", "Ctrl + Q", "退出", "Keyboard"},
        {"触摸屏", "轻触", "选择，同左键单击", "Touch screen"},
        {"触摸屏", "单指拖动", "旋转", "Touch screen"},
        {"触摸屏", "双指拖动", "平移", "Touch screen"},
        {"触摸屏", "双指捏合", "缩放", "Touch screen"},
    };
    // A caller that needs altered rows takes a copy: QVector shares its data until the copy is
    // written to, so the table here keeps its contents.
    return rows;
}
