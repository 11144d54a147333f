#include "platform/MpvLibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

void *library = nullptr;
std::once_flag loadOnce;

// The library the headers were written for: libmpv.so.<major API version>.
std::string LibraryName()
{
    return "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
}

void Load()
{
    // Global, as a linked library would be: a preloaded library that wraps
    // mpv_* functions (a profiler, a debugging shim) still finds them.
    // Lazy, as the dynamic linker binds a linked library: the engine brings
    // some 230 libraries, and binding the functions of those not built for
    // eager binding before the first play costs about 10 ms of the start.
    library = ::dlopen(LibraryName().c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (!library) std::fprintf(stderr, "velmot: cannot load the media engine: %s\n", ::dlerror());
}

void *Symbol(const char *name)
{
    LoadMpvLibrary();
    // The next definition after this program's own: a preloaded wrapper's, or libmpv's.
    void *symbol = library ? ::dlsym(RTLD_NEXT, name) : nullptr;
    if (!symbol && library) symbol = ::dlsym(library, name);
    if (!symbol) {
        // Only a library that loaded hands out handles, so every other call
        // finds its function; a missing one is a broken installation.
        std::fprintf(stderr, "velmot: the media engine has no %s\n", name);
        std::abort();
    }
    return symbol;
}

// Joined at exit: the process must not end while a library is half loaded.
struct Preloader {
    std::thread thread;
    ~Preloader()
    {
        if (thread.joinable()) thread.join();
    }
} preloader;

}  // namespace

bool LoadMpvLibrary()
{
    std::call_once(loadOnce, Load);
    return library != nullptr;
}

void PreloadMpvLibrary()
{
    if (!preloader.thread.joinable()) preloader.thread = std::thread([] { LoadMpvLibrary(); });
}

// Each function looks its twin in the library up on its first call.
#define VELMOT_MPV_FORWARD(Ret, name, params, args)                                 \
    extern "C" Ret name params                                                      \
    {                                                                               \
        static const auto real = reinterpret_cast<decltype(&name)>(Symbol(#name)); \
        return real args;                                                           \
    }

extern "C" mpv_handle *mpv_create(void)
{
    // Without the library there is no engine: the caller reports that.
    if (!LoadMpvLibrary()) return nullptr;
    static const auto real = reinterpret_cast<decltype(&mpv_create)>(Symbol("mpv_create"));
    return real();
}

VELMOT_MPV_FORWARD(unsigned long, mpv_client_api_version, (void), ())
VELMOT_MPV_FORWARD(const char *, mpv_error_string, (int error), (error))
VELMOT_MPV_FORWARD(void, mpv_free, (void *data), (data))
VELMOT_MPV_FORWARD(int, mpv_initialize, (mpv_handle * ctx), (ctx))
VELMOT_MPV_FORWARD(void, mpv_destroy, (mpv_handle * ctx), (ctx))
VELMOT_MPV_FORWARD(void, mpv_terminate_destroy, (mpv_handle * ctx), (ctx))
VELMOT_MPV_FORWARD(mpv_handle *, mpv_create_client, (mpv_handle * ctx, const char *name), (ctx, name))
VELMOT_MPV_FORWARD(int, mpv_hook_add, (mpv_handle * ctx, uint64_t reply_userdata, const char *name, int priority),
                   (ctx, reply_userdata, name, priority))
VELMOT_MPV_FORWARD(int, mpv_hook_continue, (mpv_handle * ctx, uint64_t id), (ctx, id))
VELMOT_MPV_FORWARD(void, mpv_free_node_contents, (mpv_node * node), (node))
VELMOT_MPV_FORWARD(int, mpv_set_option, (mpv_handle * ctx, const char *name, mpv_format format, void *data),
                   (ctx, name, format, data))
VELMOT_MPV_FORWARD(int, mpv_set_option_string, (mpv_handle * ctx, const char *name, const char *data),
                   (ctx, name, data))
VELMOT_MPV_FORWARD(int, mpv_command, (mpv_handle * ctx, const char **args), (ctx, args))
VELMOT_MPV_FORWARD(int, mpv_command_ret, (mpv_handle * ctx, const char **args, mpv_node *result), (ctx, args, result))
VELMOT_MPV_FORWARD(int, mpv_command_node, (mpv_handle * ctx, mpv_node *args, mpv_node *result), (ctx, args, result))
VELMOT_MPV_FORWARD(int, mpv_command_string, (mpv_handle * ctx, const char *args), (ctx, args))
VELMOT_MPV_FORWARD(int, mpv_command_async, (mpv_handle * ctx, uint64_t reply_userdata, const char **args),
                   (ctx, reply_userdata, args))
VELMOT_MPV_FORWARD(void, mpv_abort_async_command, (mpv_handle * ctx, uint64_t reply_userdata), (ctx, reply_userdata))
VELMOT_MPV_FORWARD(int, mpv_set_property, (mpv_handle * ctx, const char *name, mpv_format format, void *data),
                   (ctx, name, format, data))
VELMOT_MPV_FORWARD(int, mpv_set_property_string, (mpv_handle * ctx, const char *name, const char *data),
                   (ctx, name, data))
VELMOT_MPV_FORWARD(int, mpv_set_property_async,
                   (mpv_handle * ctx, uint64_t reply_userdata, const char *name, mpv_format format, void *data),
                   (ctx, reply_userdata, name, format, data))
VELMOT_MPV_FORWARD(int, mpv_get_property, (mpv_handle * ctx, const char *name, mpv_format format, void *data),
                   (ctx, name, format, data))
VELMOT_MPV_FORWARD(char *, mpv_get_property_string, (mpv_handle * ctx, const char *name), (ctx, name))
VELMOT_MPV_FORWARD(int, mpv_get_property_async,
                   (mpv_handle * ctx, uint64_t reply_userdata, const char *name, mpv_format format),
                   (ctx, reply_userdata, name, format))
VELMOT_MPV_FORWARD(int, mpv_observe_property,
                   (mpv_handle * mpv, uint64_t reply_userdata, const char *name, mpv_format format),
                   (mpv, reply_userdata, name, format))
VELMOT_MPV_FORWARD(int, mpv_unobserve_property, (mpv_handle * mpv, uint64_t registered_reply_userdata),
                   (mpv, registered_reply_userdata))
VELMOT_MPV_FORWARD(const char *, mpv_event_name, (mpv_event_id event), (event))
VELMOT_MPV_FORWARD(int, mpv_request_event, (mpv_handle * ctx, mpv_event_id event, int enable), (ctx, event, enable))
VELMOT_MPV_FORWARD(int, mpv_request_log_messages, (mpv_handle * ctx, const char *min_level), (ctx, min_level))
VELMOT_MPV_FORWARD(mpv_event *, mpv_wait_event, (mpv_handle * ctx, double timeout), (ctx, timeout))
VELMOT_MPV_FORWARD(void, mpv_wakeup, (mpv_handle * ctx), (ctx))
VELMOT_MPV_FORWARD(void, mpv_set_wakeup_callback, (mpv_handle * ctx, void (*cb)(void *d), void *d), (ctx, cb, d))
VELMOT_MPV_FORWARD(void, mpv_wait_async_requests, (mpv_handle * ctx), (ctx))
VELMOT_MPV_FORWARD(int, mpv_render_context_create, (mpv_render_context * *res, mpv_handle *mpv, mpv_render_param *params),
                   (res, mpv, params))
VELMOT_MPV_FORWARD(int, mpv_render_context_set_parameter, (mpv_render_context * ctx, mpv_render_param param),
                   (ctx, param))
VELMOT_MPV_FORWARD(int, mpv_render_context_get_info, (mpv_render_context * ctx, mpv_render_param param), (ctx, param))
VELMOT_MPV_FORWARD(void, mpv_render_context_set_update_callback,
                   (mpv_render_context * ctx, mpv_render_update_fn callback, void *callback_ctx),
                   (ctx, callback, callback_ctx))
VELMOT_MPV_FORWARD(uint64_t, mpv_render_context_update, (mpv_render_context * ctx), (ctx))
VELMOT_MPV_FORWARD(int, mpv_render_context_render, (mpv_render_context * ctx, mpv_render_param *params),
                   (ctx, params))
VELMOT_MPV_FORWARD(void, mpv_render_context_report_swap, (mpv_render_context * ctx), (ctx))
VELMOT_MPV_FORWARD(void, mpv_render_context_free, (mpv_render_context * ctx), (ctx))
