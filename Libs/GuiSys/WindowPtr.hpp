#ifndef ZN_GUISYS_WINDOWPTR_HPP
#define ZN_GUISYS_WINDOWPTR_HPP

namespace zn::GuiSys
{
    class WindowT;

    // How engine code keeps a window: while at least one WindowPtrT holds it, the window's Lua
    // table is stored in the registry table "__have_refs_in_cpp_zn" of its GUI's state, so Lua
    // cannot collect the window. The count of holders is the window's RefCount. A WindowPtrT
    // must go before its window's GUI closes its Lua state.
    class WindowPtrT
    {
    public:
        WindowPtrT(WindowT* Window = nullptr);   // NULL holds nothing
        WindowPtrT(const WindowPtrT& Other);
        WindowPtrT& operator=(const WindowPtrT& Other);
        ~WindowPtrT();

        WindowT* operator->() const { return Window; }
        WindowT& operator*() const  { return *Window; }
        WindowT* Get() const        { return Window; }
        bool operator==(const WindowPtrT& Other) const { return Window == Other.Window; }
        bool operator==(const WindowT* Other) const    { return Window == Other; }
        explicit operator bool() const                 { return Window != nullptr; }

    private:
        void AddRef();
        void Release();

        WindowT* Window;
    };
}

#endif
