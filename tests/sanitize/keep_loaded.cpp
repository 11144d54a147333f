// Linked into every program of the sanitized build only.
//
// Libraries that are unloaded before the process ends take their names with
// them: what their globals still held then is reported by LeakSanitizer as
// a leak of the program itself, with frames it cannot name. Mesa unloads
// its software driver when a display connection closes. Here nothing is
// ever unloaded, so a library's blocks stay reachable from its globals, or
// at least are reported under its own name.
//
// The symbol is exported (-Wl,--export-dynamic-symbol=dlclose), so that
// libraries loaded at run time reach this one instead of the C library's.

extern "C" int dlclose(void *)
{
    return 0;
}
