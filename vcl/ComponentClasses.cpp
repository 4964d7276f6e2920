#include "vcl/ComponentClasses.h"

#include "vcl/Timer.h"

namespace vcl {
namespace {

template <class T>
std::unique_ptr<TLayoutComponent> Create()
{
    return std::make_unique<T>();
}

const struct {
    const wchar_t* name;
    std::unique_ptr<TLayoutComponent> (*create)();
} kClasses[] = {
    {L"TButton", &Create<TButton>}, {L"TGroupBox", &Create<TGroupBox>}, {L"TLabel", &Create<TLabel>},
    {L"TEdit", &Create<TEdit>},     {L"TMemo", &Create<TMemo>},         {L"TTimer", &Create<TTimer>},
};

}  // namespace

std::unique_ptr<TLayoutComponent> CreateComponentOfClass(const std::wstring& className)
{
    for (const auto& componentClass : kClasses)
        if (className == componentClass.name)
            return componentClass.create();
    return nullptr;
}

}  // namespace vcl
