#include "platform/tabcontext.h"

namespace ocm {

void TabContext::applyAndReport(const platform::SavePlan &plan, int success) const
{
    const platform::ApplyResult result = platform::apply(plan.changes);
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
