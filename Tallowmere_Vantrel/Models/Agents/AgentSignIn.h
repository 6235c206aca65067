#pragma once
// The sign-in state of an agent tool.

#include <QString>

#include <optional>

namespace vantrel {

struct AgentSignIn {
    enum class State { signedIn, notInstalled, signedOut };
    State state = State::signedOut;
    std::optional<QString> plan; // only when signed in

    static AgentSignIn signedIn(std::optional<QString> plan = std::nullopt) { return {State::signedIn, plan}; }
    static AgentSignIn notInstalled() { return {State::notInstalled, std::nullopt}; }
    static AgentSignIn signedOut() { return {State::signedOut, std::nullopt}; }

    bool operator==(const AgentSignIn&) const = default;
};

} // namespace vantrel
