// The coroutine task type of the whole code base: include this instead of <QCoroTask>.
//
// GCC 12: awaiting a QCoro::Task<std::expected<T, E>> compares the coroutine handle with
// nullptr; argument-dependent lookup then also finds std::expected's unconstrained operator==,
// which recurses when T converts from nullptr (QByteArray, QString, pointers). An exact match
// in the promise's own namespace wins for every such task, whatever namespace E lives in.
#pragma once

#include <QCoroTask>

#include <coroutine>
#include <cstddef>

namespace QCoro::detail {

template<typename T>
constexpr bool operator==(const std::coroutine_handle<TaskPromise<T>>& handle, std::nullptr_t) noexcept
{
    return !handle;
}

} // namespace QCoro::detail
