/*
 * Applies the bound-field rules to line edits: a limit chosen by the field's kind, the result of
 * the typing rule, the leave callback, and the digit form of an amount box while it is entered.
 */
#include "otherfiles/ui/BoundBoxes.h"

#include "platform/ui/ValueSetters.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "state/SettingsState.h"

#include <QLineEdit>

namespace quorvane::otherfiles {

ui::EditLimit boxLimit(const FieldBinding& b, int maxChars)
{
    ui::EditLimit limit;
    limit.chars(maxChars).refusal(langMsg(QStringLiteral("charRefused"))).leadingZero(b.extra.change);
    // The kinds are checked in order and at most one content rule applies; other kinds get only
    // the length, refusal and leading-zero settings.
    if (b.kind == fields::Kind::Whole || b.kind == fields::Kind::Amount)
        limit.digits();
    else if (b.kind == fields::Kind::DayMask)
        limit.binary();
    else if (isName(b)) // the data files carry names without quotes
        limit.bytes(b.extra.maxBytes).noComma(langMsg(QStringLiteral("commaRefused")));
    return limit;
}

void showTyped(QLineEdit* box, const plu::ChangedBox& typed)
{
    if (!typed.caret)
        return;
    box->setText(typed.text);
    box->setCursorPosition(*typed.caret);
}

void connectBoundBox(QLineEdit* box, const FieldBinding& b, std::function<void()> left)
{
    ui::limitEdit(box, boxLimit(b, b.maxChars));
    if (b.extra.change != ChangeForm::None)
        ui::onChange(box, [box, binding = &b] { showTyped(box, typedText(*binding, box->text())); });
    ui::onLeave(box, std::move(left));
}

void enterAmountBox(QLineEdit* box, const FieldBinding& b, int discType)
{
    const plu::FocusedBox entered = enteredAmount(b, box->text(), discType);
    box->setText(entered.text);
    // When the rule gives no focus limit, the box keeps its binding's maxChars.
    ui::limitEdit(box, boxLimit(b, entered.limit.value_or(b.maxChars)));
    box->selectAll();
}

} // namespace quorvane::otherfiles
