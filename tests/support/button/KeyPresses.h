#pragma once

// Records the key presses an object receives: the key, its scan code, its
// virtual key and its repeat count.

#include <QObject>

#include <array>
#include <vector>

namespace murvo::button::test {

class KeyPresses : public QObject {
public:
    using Press = std::array<quint32, 4>;  // key, scan code, virtual key, count

    // swallow: the recorded presses go no further.
    explicit KeyPresses(bool swallow = false) : swallow_(swallow) {}

    std::vector<Press> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool swallow_;
};

}  // namespace murvo::button::test
