#include "vcl/ComponentClasses.h"

#include "vcl/log/Memo.h"

namespace vcl {
namespace {

template <class T>
std::unique_ptr<TLayoutComponent> Create(TErrorOwner&)
{
    return std::make_unique<T>();
}

template <>
std::unique_ptr<TLayoutComponent> Create<TTimer>(TErrorOwner& errorOwner)
{
    return std::make_unique<TTimer>(errorOwner);
}

template <>
std::unique_ptr<TLayoutComponent> Create<TMemo>(TErrorOwner& errorOwner)
{
    return std::make_unique<TMemo>(errorOwner);
}

const struct {
    const wchar_t* name;
    std::unique_ptr<TLayoutComponent> (*create)(TErrorOwner& errorOwner);
} kClasses[] = {
    {L"TButton", &Create<TButton>}, {L"TGroupBox", &Create<TGroupBox>}, {L"TLabel", &Create<TLabel>},
    {L"TEdit", &Create<TEdit>},     {L"TMemo", &Create<TMemo>},         {L"TTimer", &Create<TTimer>},
};

}  // namespace

std::unique_ptr<TLayoutComponent> CreateComponentOfClass(const std::wstring& className, TErrorOwner& errorOwner)
{
    for (const auto& componentClass : kClasses)
        if (className == componentClass.name)
            return componentClass.create(errorOwner);
    return nullptr;
}

}  // namespace vcl
