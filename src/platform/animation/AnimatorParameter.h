#pragma once
#include <string>

namespace sky {

enum class ParameterType { Bool, Int, Float, Trigger };

// One live value of an animator parameter; only the field matching the parameter's type is used.
// Triggers use `b` (set or not).
struct ParameterValue {
    bool b = false;
    int i = 0;
    float f = 0;
    friend bool operator==(const ParameterValue&, const ParameterValue&) = default;
};

// A parameter declared by a controller, with the value every animator starts from.
struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    ParameterValue defaultValue;
};

inline const char* parameterTypeName(ParameterType t) {
    switch (t) {
    case ParameterType::Bool: return "bool";
    case ParameterType::Int: return "int";
    case ParameterType::Float: return "float";
    case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

} // namespace sky
