#include "swfactions.h"

namespace
{

enum Action {
    End = 0x00,
    Play = 0x06,
    Stop = 0x07,
    Not = 0x12,
    GetVariable = 0x1c,
    SetVariable = 0x1d,
    StringAdd = 0x21,
    TypeOf = 0x44,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    GetMember = 0x4e,
    SetMember = 0x4f,
    CallMethod = 0x52,
    GotoFrame = 0x81,
    GetUrl = 0x83,
    Push = 0x96,
    Jump = 0x99,
    GetUrl2 = 0x9a,
    If = 0x9d,
    GotoFrame2 = 0x9f,
};

enum PushType { String = 0, Undefined = 3, Integer = 7 };

void appendU16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8));
}

QByteArray string(const QString &text)
{
    Q_ASSERT(!text.contains(QChar(0)));
    return text.toUtf8().append('\0');
}

} // namespace

SwfActions &SwfActions::push(const QString &value)
{
    append(Push, char(String) + string(value));
    return *this;
}

SwfActions &SwfActions::push(int value)
{
    QByteArray payload(1, char(Integer));
    for (int shift = 0; shift < 32; shift += 8)
        payload.append(char((quint32(value) >> shift) & 0xff));
    append(Push, payload);
    return *this;
}

SwfActions &SwfActions::pushUndefined()
{
    append(Push, QByteArray(1, char(Undefined)));
    return *this;
}

SwfActions &SwfActions::getVariable()
{
    append(GetVariable);
    return *this;
}

SwfActions &SwfActions::setVariable()
{
    append(SetVariable);
    return *this;
}

SwfActions &SwfActions::getMember()
{
    append(GetMember);
    return *this;
}

SwfActions &SwfActions::callMethod()
{
    append(CallMethod);
    return *this;
}

SwfActions &SwfActions::add2()
{
    append(Add2);
    return *this;
}

SwfActions &SwfActions::setMember()
{
    append(SetMember);
    return *this;
}

SwfActions &SwfActions::stringAdd()
{
    append(StringAdd);
    return *this;
}

SwfActions &SwfActions::less2()
{
    append(Less2);
    return *this;
}

SwfActions &SwfActions::equals2()
{
    append(Equals2);
    return *this;
}

SwfActions &SwfActions::logicalNot()
{
    append(Not);
    return *this;
}

SwfActions &SwfActions::typeOf()
{
    append(TypeOf);
    return *this;
}

SwfActions::Label SwfActions::newLabel()
{
    m_labels.append(-1);
    return Label(m_labels.size() - 1);
}

SwfActions &SwfActions::mark(Label label)
{
    m_labels[label] = int(m_bytes.size());
    return *this;
}

SwfActions &SwfActions::ifTrue(Label label)
{
    append(If, QByteArray(2, '\0'));
    m_branches.append({int(m_bytes.size()) - 2, label});
    return *this;
}

SwfActions &SwfActions::jump(Label label)
{
    append(Jump, QByteArray(2, '\0'));
    m_branches.append({int(m_bytes.size()) - 2, label});
    return *this;
}

SwfActions &SwfActions::getUrl(const QString &url, const QString &target)
{
    append(GetUrl, string(url) + string(target));
    return *this;
}

SwfActions &SwfActions::getUrl2(Method method, bool loadTarget, bool loadVariables)
{
    // Players read the method from the low bits and the two flags from the high ones, the
    // reverse of how the format is usually described; files made by Flash agree with them.
    const int flags = int(method) | (loadTarget ? 0x40 : 0) | (loadVariables ? 0x80 : 0);
    append(GetUrl2, QByteArray(1, char(flags)));
    return *this;
}

SwfActions &SwfActions::gotoFrame(int frame)
{
    QByteArray payload;
    appendU16(payload, quint16(frame));
    append(GotoFrame, payload);
    return *this;
}

SwfActions &SwfActions::gotoAndStopPopped()
{
    append(GotoFrame2, QByteArray(1, '\0')); // no play flag, no scene bias
    return *this;
}

SwfActions &SwfActions::play()
{
    append(Play);
    return *this;
}

SwfActions &SwfActions::stop()
{
    append(Stop);
    return *this;
}

QByteArray SwfActions::bytes() const
{
    QByteArray out = m_bytes;
    for (const auto &[at, label] : m_branches) {
        Q_ASSERT(m_labels.at(label) >= 0);
        // Offsets count from the end of the branching action, just after the offset itself.
        const auto offset = quint16(qint16(m_labels.at(label) - (at + 2)));
        out[at] = char(offset & 0xff);
        out[at + 1] = char(offset >> 8);
    }
    out.append(char(End));
    return out;
}

void SwfActions::append(int code, const QByteArray &payload)
{
    m_bytes.append(char(code));
    // Only actions from 0x80 on have a length, and with it a payload.
    Q_ASSERT(code >= 0x80 || payload.isEmpty());
    if (code >= 0x80) {
        appendU16(m_bytes, quint16(payload.size()));
        m_bytes += payload;
    }
}
