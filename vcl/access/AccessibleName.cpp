#include "vcl/access/AccessibleName.h"

#include <objbase.h>
#include <oleacc.h>

#include <memory>

#include "vcl/base/ProcAddress.h"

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

}  // namespace

SystemAccessibleNaming::~SystemAccessibleNaming()
{
    if (apartment_)
        com_.uninitialize();
}

// COM and what it loads cost a start-up that never names anything, so they wait for the first name.
bool SystemAccessibleNaming::StartCom()
{
    if (started_)
        return apartment_;
    started_ = true;
    ole32_.reset(LoadLibraryW(L"ole32.dll"));
    if (!ole32_)
        return false;
    com_.initializeEx = ProcAddress<decltype(com_.initializeEx)>(ole32_.get(), "CoInitializeEx");
    com_.uninitialize = ProcAddress<decltype(com_.uninitialize)>(ole32_.get(), "CoUninitialize");
    com_.createInstance = ProcAddress<decltype(com_.createInstance)>(ole32_.get(), "CoCreateInstance");
    apartment_ = com_.initializeEx && com_.uninitialize && com_.createInstance
                 && SUCCEEDED(com_.initializeEx(nullptr, COINIT_APARTMENTTHREADED));
    return apartment_;
}

// The service is made in this thread's apartment, single-threaded, while another program's WM_GETOBJECT is being
// answered: an input-synchronous call, during which COM refuses every outgoing call. Which apartments the service's
// class may load into is not documented. Where it may load into this one, the naming is a direct call; were COM to
// put it in another, making and calling it would be outgoing calls, refused (RPC_E_CANTCALLOUT_ININPUTSYNCCALL), and
// the control would stay unnamed, as where the system cannot name it.
IAccPropServices* SystemAccessibleNaming::CreateServices() const
{
    void* services = nullptr;
    if (FAILED(com_.createInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                                   &services)))
        return nullptr;
    return static_cast<IAccPropServices*>(services);
}

bool SystemAccessibleNaming::SetName(HWND control, const wchar_t* name)
{
    if (!StartCom())
        return false;
    const AccPropServices services(CreateServices());
    return services && SUCCEEDED(services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, kNameProperty, name));
}

void SystemAccessibleNaming::ClearName(HWND control)
{
    // Nothing to undo where the system never took the name.
    if (!apartment_)
        return;
    if (const AccPropServices services{CreateServices()})
        services->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, &kNameProperty, 1);
}

}  // namespace vcl
