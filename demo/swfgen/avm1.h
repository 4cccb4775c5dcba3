#pragma once

#include "bytes.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// An assembler for ActionScript 1/2 byte code (the actions of DoAction tags), with labels for
// branches. Values are pushed as strings or 32-bit integers.
namespace swfgen {

enum class Action : std::uint8_t {
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Not = 0x12,
    Pop = 0x17,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    CallFunction = 0x3D,
    Modulo = 0x3F,
    NewObject = 0x40,
    InitArray = 0x42,
    Add2 = 0x47,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    CallMethod = 0x52,
    Greater = 0x67,
};

using Value = std::variant<std::string, std::int32_t>;

class Avm1 {
public:
    using Label = std::size_t;

    Avm1& Push(const std::vector<Value>& values);
    Avm1& Do(Action action);
    // Pushes the value of a dotted path: a variable, then its members.
    Avm1& Get(const std::vector<std::string>& path);
    // Calls object.method with the arguments already on the stack, last one pushed first.
    Avm1& Call(const std::vector<std::string>& object, const std::string& method, int arguments);
    // Calls the function a variable holds (or a global one, such as setInterval), the same way.
    Avm1& CallFunction(const std::string& name, int arguments);

    Label NewLabel();
    Avm1& Mark(Label label);
    // Pops a condition and branches when it is true.
    Avm1& BranchIfTrue(Label label);
    Avm1& Jump(Label label);
    // Pushes an anonymous function with this body; its parameters are variables inside it.
    Avm1& Function(const Avm1& body, const std::vector<std::string>& parameters = {});

    // The byte code with every branch resolved.
    Bytes Code() const;

private:
    struct Branch {
        std::size_t offsetField;
        Label label;
    };

    // A branch action whose offset Code() fills in.
    void AppendBranch(std::uint8_t action, Label label);

    Bytes m_code;
    std::vector<std::size_t> m_labels;
    std::vector<Branch> m_branches;
};

} // namespace swfgen
