/*
 * Loads a sound system module at run time, looks up its factory function by name and drives the
 * system and its sounds through their interfaces. The calls must succeed and yield usable objects,
 * while values set are not kept and no sound reports that it plays. The code behind SS and the
 * sounds lives in the module, so the sounds are deleted first, then the system is released, and
 * the module is freed last.
 */
#include "SoundSystem/Sound.hpp"
#include "SoundSystem/SoundShader.hpp"
#include "SoundSystem/SoundSys.hpp"

#include "Core/Platform/Module.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(SoundSysVoid, LoadsAndAnswersEveryCall)
{
    zn::ModuleT* Module = zn::LoadModule(std::string(ZN_LIBS_MODULE_DIR) + "/SoundSystem/SoundSysVoid.so");
    ASSERT_NE(Module, nullptr) << zn::GetLastModuleError();

    // The lookup goes by this exact string, "@8" included, and the template argument alone
    // supplies the type, so a changed signature would not be noticed here.
    const auto GetSoundSys = zn::GetModuleFunction<GetSoundSysFuncT>(Module, "_GetSoundSys@8");
    ASSERT_NE(GetSoundSys, nullptr);

    SoundSysI* SS = GetSoundSys(nullptr, nullptr);
    ASSERT_NE(SS, nullptr);
    EXPECT_EQ(GetSoundSys(nullptr, nullptr), SS);   // one sound system per module
    EXPECT_TRUE(SS->IsSupported());
    EXPECT_EQ(SS->GetPreferenceNr(), 1);            // never chosen automatically
    EXPECT_TRUE(SS->Initialize());
    // A repeated call without a Release in between must succeed as well.
    EXPECT_TRUE(SS->Initialize());

    SS->SetMasterVolume(0.7f);
    EXPECT_EQ(SS->GetMasterVolume(), 0.0f);
    SS->UpdateListener(Vector3T<double>(1, 2, 3), Vector3T<double>(), Vector3T<float>(0, 1, 0), Vector3T<float>(0, 0, 1));
    SS->Update();

    const SoundShaderT Shader("Test/Shader");
    // All four sounds are created before the first pass, so each delete but the last runs while
    // other sounds still exist. A null shader must give a sound too.
    for (SoundI* Sound : { SS->CreateSound2D(&Shader), SS->CreateSound3D(&Shader),
                           SS->CreateSound2D(nullptr), SS->CreateSound3D(nullptr) })
    {
        ASSERT_NE(Sound, nullptr);

        // The setters change nothing that the getters answer.
        Sound->SetPosition(Vector3T<double>(1, 2, 3));
        Sound->SetVelocity(Vector3T<double>(4, 5, 6));
        Sound->SetDirection(Vector3T<double>(0, 0, 1));
        Sound->SetPriority(9);
        Sound->SetInnerVolume(0.3f);
        Sound->SetMinDistance(50.0f);
        Sound->SetMaxDistance(500.0f);
        Sound->SetInnerConeAngle(30.0f);
        Sound->SetOuterConeAngle(60.0f);
        Sound->SetOuterVolume(0.2f);
        Sound->ResetProperties();

        EXPECT_TRUE(Sound->Play());
        EXPECT_TRUE(SS->PlaySound(Sound));
        // Play and PlaySound have just reported success, yet nothing counts as playing.
        EXPECT_FALSE(Sound->IsPlaying());
        Sound->Pause();
        EXPECT_TRUE(Sound->Resume());
        Sound->Stop();
        EXPECT_TRUE(Sound->Is3D());   // also the 2D ones

        EXPECT_EQ(Sound->GetPriority(), 0);
        EXPECT_EQ(Sound->GetInnerVolume(), 1.0f);
        EXPECT_EQ(Sound->GetMinDistance(), 0.0f);
        EXPECT_EQ(Sound->GetMaxDistance(), 1e7f);
        EXPECT_EQ(Sound->GetInnerConeAngle(), 360.0f);
        EXPECT_EQ(Sound->GetOuterConeAngle(), 0.0f);
        EXPECT_EQ(Sound->GetOuterVolume(), 0.0f);

        SS->DeleteSound(Sound);
    }
    // Deleting null must be accepted as a call without effect on the test.
    SS->DeleteSound(nullptr);

    SS->Release();
    zn::FreeModule(Module);
    EXPECT_EQ(zn::GetLastModuleError(), "");
}
