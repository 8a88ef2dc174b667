#ifndef ZN_GUISYS_TESTS_SCRIPT_PLACES_HPP
#define ZN_GUISYS_TESTS_SCRIPT_PLACES_HPP

namespace zn::GuiSys::Testing
{
    // The places where the engine runs script code of a GUI: code is put between Before and After.
    struct ScriptPlaceT { const char* Place; const char* Before; const char* After; };

    inline constexpr ScriptPlaceT ScriptPlaces[] = {
        { "main chunk", "",                          "" },
        { "OnInit",     "function root:OnInit() ",  " end" },
        { "OnFrame",    "function root:OnFrame() ", " end" },
        { "thread",     "gui:thread(function() ",   " end)" },
    };
}

#endif
