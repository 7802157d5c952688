// HTTP header fields in the order they are sent or were received. Names compare without
// regard to case; values are raw bytes. Headers often carry tokens: never log them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <utility>
#include <vector>

namespace tessaroy::platform {

class HttpHeaders {
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields)
        : m_fields(fields)
    {
    }

    // Replaces the value of the first field of that name in place, else appends.
    void set(const QByteArray& name, const QByteArray& value);
    void append(const QByteArray& name, const QByteArray& value) { m_fields.emplace_back(name, value); }
    // The first field of that name.
    std::optional<QByteArray> value(QByteArrayView name) const;

    const std::vector<Field>& fields() const { return m_fields; }
    bool operator==(const HttpHeaders&) const = default;

private:
    std::vector<Field> m_fields;
};

} // namespace tessaroy::platform
