#pragma once

#include "platform/ui/ControlTable.h"
#include "state/LangCollection.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace quorvane::test {

// A window with one control of every kind; each handler counts its runs under the control's name.
class KitWindow : public QDialog {
    Q_OBJECT
public:
    static const ui::ControlTable kControls;
    KitWindow();

    QMap<QString, int> runs;
    QMap<QString, int> leaves;
    QLineEdit* txtName = nullptr;
    QComboBox* combMG = nullptr;
    ui::ControlArray<QLineEdit> meditMemDisc;

    void txtName_Change() { ++runs[QStringLiteral("txtName")]; }
    void txtName_LostFocus() { ++leaves[QStringLiteral("txtName")]; }
    void meditMemDisc_Change(int index) { ++runs[QStringLiteral("meditMemDisc(%1)").arg(index)]; }
    void meditMemDisc_LostFocus(int index) { ++leaves[QStringLiteral("meditMemDisc(%1)").arg(index)]; }
    void txtNote_Change() { ++runs[QStringLiteral("txtNote")]; }
    void combMG_Click() { ++runs[QStringLiteral("combMG")]; }
    void lstKeys_Click() { ++runs[QStringLiteral("lstKeys")]; }
    void chkWeighed_Click() { ++runs[QStringLiteral("chkWeighed")]; }
    void optA_Click() { ++runs[QStringLiteral("optA")]; }
    void cmdOK_Click() { ++runs[QStringLiteral("cmdOK")]; }
    void SSTab_Click() { ++runs[QStringLiteral("SSTab")]; }
    void DTPickerStart_Change() { ++runs[QStringLiteral("DTPickerStart")]; }
    void DTPickerTime_Change() { ++runs[QStringLiteral("DTPickerTime")]; }
};

// The captions of KitWindow's controls.
LangCollection kitTexts();

// Boxes whose handlers are of every kind a table binds (a free function, one of an array element, one given its
// control, members for change, leave and enter), then a grid and a box after it; each run is noted in `ran`.
class KitBoxesWindow : public QDialog {
    Q_OBJECT
public:
    static const ui::ControlTable kControls;
    static QStringList ran;
    KitBoxesWindow();

    void txtB_Change() { ran << QStringLiteral("member"); }
    void txtB_LostFocus() { ran << QStringLiteral("leave B"); }
    void txtB_GotFocus() { ran << QStringLiteral("enter B"); }
};

// Shows the window and waits until it is active.
void showActive(QWidget* w);

// The wheel turned one notch down over `w` at `pos`, as the window system delivers it.
void wheel(QWidget* w, QPoint pos);

// The box's text replaced by `text` as a paste does: one edit.
void typeInto(QWidget* w, const QString& text);

} // namespace quorvane::test
