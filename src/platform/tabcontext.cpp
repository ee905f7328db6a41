#include "platform/tabcontext.h"

namespace ocm {

void TabContext::applyAndReport(const platform::SavePlan &plan, int success, bool askFirst) const
{
    if (askFirst && !plan.changes.isEmpty()) {
        const QStringList changed = plan.changes.changedSinceLoad();
        if (!changed.isEmpty()) {
            const QString question = state->messages.message(14) + QLatin1Char('\n') + changed.join(QLatin1Char('\n'))
                + QStringLiteral("\n\n") + state->messages.message(15);
            if (!showBox(BoxKind::Question, question)) {
                if (plan.reload)
                    plan.reload();
                return;
            }
        }
    }
    const platform::ApplyResult result = platform::apply(plan.changes);
    if (plan.applied)
        plan.applied();
    if (plan.failure)
        std::rethrow_exception(plan.failure);
    if (!result.failedMoves.empty()) {
        QString text = state->messages.message(13);
        for (const platform::FailedMove &move : result.failedMoves)
            text += QLatin1Char('\n') + move.name + QStringLiteral(": ") + move.reason;
        showBox(BoxKind::Warning, text);
        return;
    }
    if (plan.complete && success > 0 && !state->silentSave)
        showMessage(BoxKind::Information, success);
}

} // namespace ocm
