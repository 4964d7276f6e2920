#include "vcl/AccessibleName.h"

#include <objbase.h>
#include <oleacc.h>

#include <memory>

namespace vcl {
namespace {

// Defined here rather than taken from a library of GUIDs, so the program imports nothing for them.
constexpr CLSID kAccPropServicesClass{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kAccPropServicesInterface{0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr MSAAPROPID kNameProperty{0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

struct Releaser {
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};
using AccPropServices = std::unique_ptr<IAccPropServices, Releaser>;

AccPropServices CreateAccPropServices()
{
    void* services = nullptr;
    if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                                &services)))
        return nullptr;
    return AccPropServices(static_cast<IAccPropServices*>(services));
}

bool SetName(HWND control, const wchar_t* name)
{
    AccPropServices services = CreateAccPropServices();
    return services && SUCCEEDED(services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, kNameProperty, name));
}

void ClearName(HWND control)
{
    // Nothing to undo where the system never took the name.
    if (AccPropServices services = CreateAccPropServices())
        services->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, &kNameProperty, 1);
}

}  // namespace

const AccessibleNaming& SystemAccessibleNaming()
{
    static const AccessibleNaming naming{&SetName, &ClearName};
    return naming;
}

ComApartment::ComApartment() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment()
{
    if (initialized_)
        CoUninitialize();
}

}  // namespace vcl
