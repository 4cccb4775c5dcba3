#include "avm1.h"

#include <stdexcept>

namespace swfgen {
namespace {

constexpr std::uint8_t kActionPush = 0x96;
constexpr std::uint8_t kActionJump = 0x99;
constexpr std::uint8_t kActionIf = 0x9D;
constexpr std::uint8_t kActionDefineFunction = 0x9B;
constexpr std::uint8_t kPushString = 0;
constexpr std::uint8_t kPushInteger = 7;
constexpr std::size_t kNotMarked = SIZE_MAX;

// An action with a payload: code, length, payload.
void AppendLong(Bytes& code, std::uint8_t action, const Bytes& payload)
{
    ByteWriter writer;
    writer.U8(action);
    writer.U16(std::uint16_t(payload.size()));
    writer.Append(payload);
    code.insert(code.end(), writer.Data().begin(), writer.Data().end());
}

} // namespace

Avm1& Avm1::Push(const std::vector<Value>& values)
{
    ByteWriter payload;
    for (const Value& value : values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            payload.U8(kPushString);
            payload.String(*text);
        } else {
            payload.U8(kPushInteger);
            payload.U32(std::uint32_t(std::get<std::int32_t>(value)));
        }
    }
    AppendLong(m_code, kActionPush, payload.Data());
    return *this;
}

Avm1& Avm1::Do(Action action)
{
    m_code.push_back(std::uint8_t(action));
    return *this;
}

Avm1& Avm1::Get(const std::vector<std::string>& path)
{
    Push({path.front()}).Do(Action::GetVariable);
    for (std::size_t i = 1; i < path.size(); ++i)
        Push({path[i]}).Do(Action::GetMember);
    return *this;
}

Avm1& Avm1::Call(const std::vector<std::string>& object, const std::string& method, int arguments)
{
    Push({std::int32_t(arguments)});
    Get(object);
    return Push({method}).Do(Action::CallMethod);
}

Avm1& Avm1::CallFunction(const std::string& name, int arguments)
{
    return Push({std::int32_t(arguments), name}).Do(Action::CallFunction);
}

Avm1::Label Avm1::NewLabel()
{
    m_labels.push_back(kNotMarked);
    return m_labels.size() - 1;
}

Avm1& Avm1::Mark(Label label)
{
    m_labels.at(label) = m_code.size();
    return *this;
}

Avm1& Avm1::BranchIfTrue(Label label)
{
    AppendBranch(kActionIf, label);
    return *this;
}

Avm1& Avm1::Jump(Label label)
{
    AppendBranch(kActionJump, label);
    return *this;
}

void Avm1::AppendBranch(std::uint8_t action, Label label)
{
    AppendLong(m_code, action, {0, 0});
    m_branches.push_back({m_code.size() - 2, label});
}

Avm1& Avm1::Function(const Avm1& body, const std::vector<std::string>& parameters)
{
    const Bytes code = body.Code();
    ByteWriter header;
    header.String(""); // anonymous
    header.U16(std::uint16_t(parameters.size()));
    for (const std::string& parameter : parameters)
        header.String(parameter);
    header.U16(std::uint16_t(code.size()));
    AppendLong(m_code, kActionDefineFunction, header.Data());
    m_code.insert(m_code.end(), code.begin(), code.end());
    return *this;
}

Bytes Avm1::Code() const
{
    Bytes code = m_code;
    for (const Branch& branch : m_branches) {
        const std::size_t target = m_labels.at(branch.label);
        if (target == kNotMarked)
            throw std::logic_error("branch to a label that was never marked");
        // Branch offsets count from the end of the branch action.
        const auto offset =
            std::int16_t(std::ptrdiff_t(target) - std::ptrdiff_t(branch.offsetField + 2));
        code[branch.offsetField] = std::uint8_t(std::uint16_t(offset) & 0xff);
        code[branch.offsetField + 1] = std::uint8_t(std::uint16_t(offset) >> 8);
    }
    return code;
}

} // namespace swfgen
