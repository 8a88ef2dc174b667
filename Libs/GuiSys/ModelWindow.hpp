#ifndef ZN_GUISYS_MODELWINDOW_HPP
#define ZN_GUISYS_MODELWINDOW_HPP

#include "GuiSys/Window.hpp"

#include "Models/ModelProxy.hpp"

namespace zn::GuiSys
{
    // A window that shows an animated model: the base window, then the model drawn with its own
    // placement, camera and perspective over the whole screen. It holds one reference on its
    // model through the proxy; like every window, it is owned by its Lua table.
    class ModelWindowT : public WindowT
    {
    public:
        explicit ModelWindowT(const CreateParamsT& Params);
        ModelWindowT(const ModelWindowT& Window, bool Recursive);

        ModelWindowT* Clone(bool Recursive) const override;
        void Render() const override;
        bool OnClockTickEvent(float t) override;
        const TypeSys::TypeInfoT* GetType() const override;

        static const TypeSys::TypeInfoT TypeInfo;
        static void* CreateInstance(const TypeSys::CreateParamsT& Params);   // returns a WindowT*

        ModelProxyT Model;                 // the dummy of the empty name at first
        int         ModelSequNr  = 0;
        float       ModelFrameNr = 0.0f;
        float       ModelPos[3]    = { 0.0f, 0.0f, 0.0f };
        float       ModelScale     = 1.0f;
        float       ModelAngles[3] = { 0.0f, 0.0f, 0.0f };   // degrees about x, y and z
        float       CameraPos[3]   = { 0.0f, -200.0f, 0.0f };

    private:
        void FillModelMemberVars();
        void RenderModel() const;

        static ModelWindowT* CheckModelWindow(lua_State* L);
        static int SetModel(lua_State* L);
        static int GetModelNrOfSqs(lua_State* L);
        static int SetModelSequNr(lua_State* L);
        static int SetModelPos(lua_State* L);
        static int SetModelScale(lua_State* L);
        static int SetModelAngles(lua_State* L);
        static int SetCameraPos(lua_State* L);

        static const luaL_Reg MethodsList[];
    };
}

#endif
