/*
 * Coroutines that take the view model by reference, so it must outlive them, and the source id by
 * value, so it survives each suspension.
 */
#include "Views/Director/Panel/PanelActions.h"

#include "Director/AIEngineerViewModel.h"

namespace tessaroy::views {

QCoro::Task<> toggleFollow(director::AIEngineerViewModel& viewModel, QString sourceID)
{
    if (viewModel.state.ptzFollowing->value(sourceID, false)) {
        co_await viewModel.stopPTZFollow(sourceID);
        co_return;
    }
    // The emptiness check must come before first(), which needs at least one subject.
    const QList<director::Subject> subjects = viewModel.subjects(sourceID);
    if (subjects.isEmpty())
        co_return;
    co_await viewModel.startPTZFollow(sourceID, subjects.first());
}

QCoro::Task<> goHome(director::AIEngineerViewModel& viewModel, QString sourceID)
{
    // A refusal shows nothing: the card keeps its values.
    const auto moved = co_await viewModel.ptzGoHome(sourceID);
    Q_UNUSED(moved);
}

} // namespace tessaroy::views
