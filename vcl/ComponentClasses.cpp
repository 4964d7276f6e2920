#include "vcl/ComponentClasses.h"

namespace vcl {
namespace {

template <class T>
std::unique_ptr<TLayoutComponent> Create(TTimerOwner&)
{
    return std::make_unique<T>();
}

template <>
std::unique_ptr<TLayoutComponent> Create<TTimer>(TTimerOwner& timerOwner)
{
    return std::make_unique<TTimer>(timerOwner);
}

const struct {
    const wchar_t* name;
    std::unique_ptr<TLayoutComponent> (*create)(TTimerOwner& timerOwner);
} kClasses[] = {
    {L"TButton", &Create<TButton>}, {L"TGroupBox", &Create<TGroupBox>}, {L"TLabel", &Create<TLabel>},
    {L"TEdit", &Create<TEdit>},     {L"TMemo", &Create<TMemo>},         {L"TTimer", &Create<TTimer>},
};

}  // namespace

std::unique_ptr<TLayoutComponent> CreateComponentOfClass(const std::wstring& className, TTimerOwner& timerOwner)
{
    for (const auto& componentClass : kClasses)
        if (className == componentClass.name)
            return componentClass.create(timerOwner);
    return nullptr;
}

}  // namespace vcl
