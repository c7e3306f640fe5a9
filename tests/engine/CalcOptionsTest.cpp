#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "AcResistance.h"
#include "CalcFixture.h"
#include "CoreLoss.h"
#include "Formulas.h"
#include "Rings.h"
#include "WindingLoss.h"

namespace velmora {
namespace {

using std::numbers::pi;
using testing::kT106;
using R = DesignResults;

// The starting design on the shipped T106, where the worst cases were found.
Calculation StartingOnT106(const CalcOptions& options, int material = 3) {
  Design d = test::StartingDesign();
  d.options = options;
  return Calculate(d, kT106.geometry, CatalogueCurve(test::Row(material)));
}

// ---------------------------------------------------------------------------
// At their defaults the options change nothing: every number of these designs
// is the very double the calculation gave before the options existed.

constexpr double R::*kNumbers[] = {
    &R::delta,    &R::Usw_Umin,  &R::Usw_Umax,  &R::D_Umin,  &R::D_Umax,    &R::Iin_Umin,  &R::Iin_Umax, &R::VT_Umin,
    &R::VT_Umax,  &R::VTmax,     &R::Lreq,      &R::Idc,     &R::mu,        &R::AL,        &R::AL0,      &R::L,
    &R::L0,       &R::Hdc,       &R::Bend,      &R::dI_Umin, &R::dI_Umax,   &R::dImax,     &R::Ipk_Umin, &R::Ipk_Umax,
    &R::Ipk,      &R::Irms_Umin, &R::Irms_Umax, &R::Irms,    &R::Icap_Umin, &R::Icap_Umax, &R::Icap,     &R::eff_Umin,
    &R::eff_Umax, &R::Hpk,       &R::Bpk,       &R::Bac,     &R::Pv,        &R::Ilimit,    &R::Iac,      &R::Aneed,
    &R::dw,       &R::Astrand,   &R::Aeff,      &R::Acu,     &R::Jmax,      &R::fill,      &R::pitch,    &R::wireLength,
    &R::Rw,       &R::Pcore,     &R::Pw,        &R::Ptot,    &R::dT,        &R::Aocc,      &R::ODw,      &R::Hw,
    &R::Sw};
constexpr const char* kNames[] = {
    "delta", "Usw_Umin",  "Usw_Umax",   "D_Umin", "D_Umax",   "Iin_Umin", "Iin_Umax", "VT_Umin",   "VT_Umax",
    "VTmax", "Lreq",      "Idc",        "mu",     "AL",       "AL0",      "L",        "L0",        "Hdc",
    "Bend",  "dI_Umin",   "dI_Umax",    "dImax",  "Ipk_Umin", "Ipk_Umax", "Ipk",      "Irms_Umin", "Irms_Umax",
    "Irms",  "Icap_Umin", "Icap_Umax",  "Icap",   "eff_Umin", "eff_Umax", "Hpk",      "Bpk",       "Bac",
    "Pv",    "Ilimit",    "Iac",        "Aneed",  "dw",       "Astrand",  "Aeff",     "Acu",       "Jmax",
    "fill",  "pitch",     "wireLength", "Rw",     "Pcore",    "Pw",       "Ptot",     "dT",        "Aocc",
    "ODw",   "Hw",        "Sw"};
static_assert(std::size(kNumbers) == std::size(kNames));

struct Recorded {
  const char* design;
  Design numbers;
  CoreGeometry ring;
  int material;                                    // catalogue row, from 1
  std::array<int, 5> counts;                       // N, wire, Ns, Nfit, passes
  std::array<double, std::size(kNumbers)> values;  // in the order of kNumbers
};

Design Buck48To12() {
  Design d = test::StartingDesign();
  d.converter = Converter::StepDown;
  d.Umin = d.Umax = 48;
  d.U2 = 12;
  d.I2 = 10;
  d.F = 200;
  d.rings = 2;
  return d;
}

Design SmallBuck() {
  Design d = test::StartingDesign();
  d.converter = Converter::StepDown;
  d.Umin = 20;
  d.Umax = 30;
  d.U2 = 5;
  d.I2 = 3;
  d.F = 150;
  d.drop = SwitchDrop::Saturation;
  d.Unas = 0.3;
  d.desiredWire = true;
  d.dprov = 0.5;
  d.Irip = 40;
  return d;
}

Design HighRipple() {
  Design d = test::StartingDesign();
  d.Irip = 60;
  d.F = 250;
  d.rings = 3;
  d.j = 8;
  return d;
}

// A ring of 20 × 12 × 6 mm from the shipped database.
constexpr CoreGeometry kK20{.OD = 20, .ID = 12, .H = 6, .Ae = 23.2, .le = 49.2};

// clang-format off
const Recorded kRecorded[] = {
    {"starting design", test::StartingDesign(), test::kWorkedRing, 3, {17, 53, 2, 58, 34},
     {0x1.ab702602c9082p-3, 0x1.96103c3dae6b6p-4, 0x1.2fb3d6f92dc4cp-4, 0x1.ce17a4e6a4b63p-2, 0x1.10b481a66c36bp-2,
      0x1.8c8bdad43c54ep+3, 0x1.28959fef56b22p+3, 0x1.824fbea16ec2ep+5, 0x1.3136ab546409dp+5, 0x1.824fbea16ec2ep+5,
      0x1.0772c28c9bafp+4, 0x1.8c8bdad43c54ep+3, 0x1.50bf090be230cp+5, 0x1.d90a0d1cd917dp-5, 0x1.a56ba87f0b375p-4,
      0x1.0b022c66c889fp+4, 0x1.dbbe89376ba97p+4, 0x1.aefc088477b99p+11, 0x1.74068a904578ap-1, 0x1.72625f8461c56p+1,
      0x1.24a141802a788p+1, 0x1.72625f8461c56p+1, 0x1.bad826c4c88d9p+3, 0x1.4d29c81f5c013p+3, 0x1.bad826c4c88d9p+3,
      0x1.8d7239c00fe9p+3, 0x1.2955dde33d957p+3, 0x1.8d7239c00fe9p+3, 0x1.8ca3ccc1c05fap+2, 0x1.08aecbfe30a3p+2,
      0x1.8ca3ccc1c05fap+2, 0x1.82261f3263668p+6, 0x1.83393010f2562p+6, 0x1.e14da586d78fap+11, 0x1.182836cbe5401p-2,
      0x1.5cde8f07aede6p-6, 0x1.940f45c0e75fcp+7, 0x1.2607c9810fb94p+5, 0x1.abaed3945e679p-1, 0x1.535752611172dp+1,
      0x1.51eb851eb851fp+0, 0x1.5e54823854046p+0, 0x1.7511f524c52a6p-1, 0x1.5e54823854046p+1, 0x1.35f65df6a20cp+2,
      0x1.208798f367cfbp-2, 0x1.a2ee631f8a09p+0, 0x1.6e82fc9f226f9p-1, 0x1.5bc8199865419p-8, 0x1.a58da595923aep-1,
      0x1.a3226e91c375cp-1, 0x1.a4580a13aad85p+0, 0x1.01f873069828bp+5, 0x1.761923fa62ccbp+6, 0x1.d0773ac7421b8p+4,
      0x1.aa071ab81b4d8p+3, 0x1.960df3d6915eep+4}},
    {"48 to 12 V buck", Buck48To12(), kK20, 3, {21, 51, 2, 50, 42},
     {0x1.2e3e8eb2cccd8p-3, 0x1.53f6210a1c049p-6, 0x1.53f6210a1c049p-6, 0x1.099849cfe5e39p-2, 0x1.099849cfe5e39p-2,
      0x1.4bfe5c43df5c7p+1, 0x1.4bfe5c43df5c7p+1, 0x1.75470babacdap+5, 0x1.75470babacdap+5, 0x1.75470babacdap+5,
      0x1.2a9f3c895714dp+4, 0x1.4p+3, 0x1.263fbc3e342b3p+5, 0x1.651707da2b089p-5, 0x1.6c11b7d7e6943p-4,
      0x1.339256436a10ep+4, 0x1.399542d9761aap+5, 0x1.0ac4aed44aed4p+12, 0x1.74068a904578ap-1, 0x1.36b05212320f5p+1,
      0x1.36b05212320f5p+1, 0x1.36b05212320f5p+1, 0x1.66d60a424641fp+3, 0x1.66d60a424641fp+3, 0x1.66d60a424641fp+3,
      0x1.40c8da4cb733bp+3, 0x1.40c8da4cb733bp+3, 0x1.40c8da4cb733bp+3, 0x0p+0, 0x0p+0,
      0x1.66c0a1d842ffp-1, 0x1.818cb3007969cp+6, 0x1.818cb3007969cp+6, 0x1.2b24dfac9d983p+12, 0x1.42eede863a628p-2,
      0x1.88474c94776fdp-6, 0x1.6f4290902146ep+9, 0x1.9d62f585082d2p+4, 0x1.66c0a1d842ffp-1, 0x1.1290b6bb62b62p+1,
      0x1.2e147ae147ae1p+0, 0x1.17f562174c4cep+0, 0x1.ea27f49e9edf2p-2, 0x1.17f562174c4cep+1, 0x1.39d5dbc03964ap+2,
      0x1.9fdd021d7abap-2, 0x1.7889a02752545p+0, 0x1.ac688e5ed2f43p-1, 0x1.17bd95a8f1369p-7, 0x1.ad4425cfcdabfp+0,
      0x1.b73d98af71485p-1, 0x1.44717913c3281p+1, 0x1.da505895c95bbp+5, 0x1.750472a788bf4p+6, 0x1.6c69806d6be8dp+4,
      0x1.defcf3c16a71ep+3, 0x1.2dbc49a46a40ep+4}},
    {"125u on T106", test::StartingDesign(), kT106.geometry, 11, {13, 53, 2, 58, 26},
     {0x1.ab702602c9082p-3, 0x1.96103c3dae6b6p-4, 0x1.2fb3d6f92dc4cp-4, 0x1.ce17a4e6a4b63p-2, 0x1.10b481a66c36bp-2,
      0x1.8c8bdad43c54ep+3, 0x1.28959fef56b22p+3, 0x1.824fbea16ec2ep+5, 0x1.3136ab546409dp+5, 0x1.824fbea16ec2ep+5,
      0x1.0772c28c9bafp+4, 0x1.8c8bdad43c54ep+3, 0x1.251b8bf8d0c11p+6, 0x1.8feb72c7d4986p-4, 0x1.551a68ac54a2cp-3,
      0x1.08026ec5eb58ap+4, 0x1.c25cde3387beep+4, 0x1.3fa30411ee173p+11, 0x1.88be371432b13p-1, 0x1.769773bde956p+1,
      0x1.27f4398fb38e4p+1, 0x1.769773bde956p+1, 0x1.bb5ec94bf97fap+3, 0x1.4d9427214d23ep+3, 0x1.bb5ec94bf97fap+3,
      0x1.8d777ba369c64p+3, 0x1.295a40dde8a71p+3, 0x1.8d777ba369c64p+3, 0x1.8caf5cd46fa47p+2, 0x1.08bd41ee9a89dp+2,
      0x1.8caf5cd46fa47p+2, 0x1.82261f3263668p+6, 0x1.83393010f2562p+6, 0x1.656119dfe7f74p+11, 0x1.6021ef71d97b8p-2,
      0x1.c787e4ea39434p-6, 0x1.f764396998371p+5, 0x1.ee80bf2b25074p+4, 0x1.b08a87ba57e65p-1, 0x1.5399b67f3f6a2p+1,
      0x1.51eb851eb851fp+0, 0x1.5e54823854046p+0, 0x1.7511f524c52a6p-1, 0x1.5e54823854046p+1, 0x1.363302a0f17d2p+2,
      0x1.ba8022e858813p-3, 0x1.a2ee631f8a09p+0, 0x1.13cef3ee79c5cp-1, 0x1.f2854ceca696cp-9, 0x1.0f2a1dd1b1db6p-2,
      0x1.2c6e5a8842825p-1, 0x1.b40369711b7p-1, 0x1.35b3112f66d81p+4, 0x1.1dfc661537f68p+6, 0x1.c8f8fbb57674p+4,
      0x1.994e2774ccaabp+3, 0x1.84a3c9c8b3308p+4}},
    {"МП60, desired wire", SmallBuck(), testing::kT80.geometry, 12, {29, 31, 4, 285, 116},
     {0x1.5d00716f51be2p-3, 0x1.3333333333333p-2, 0x1.3333333333333p-2, 0x1.1a7b9611a7b96p-2, 0x1.7a821cb9dfe4fp-3,
      0x1.a7b9611a7b961p-1, 0x1.1be1958b67ebbp-1, 0x1.b08d3dcb08d3ep+4, 0x1.e6ef6249c95d4p+4, 0x1.e6ef6249c95d4p+4,
      0x1.95c77c92d2785p+4, 0x1.8p+1, 0x1.b92be307df8b8p+5, 0x1.070d52d7316cap-5, 0x1.1e34325a865e1p-5,
      0x1.b015629278aefp+4, 0x1.d61cbcb5b1b58p+4, 0x1.aeb16cfd7720fp+10, 0x1.9285fef4c62cfp-2, 0x1.00470322592efp+0,
      0x1.207f936665336p+0, 0x1.207f936665336p+0, 0x1.c011c0c8964bcp+1, 0x1.c81fe4d9994cep+1, 0x1.c81fe4d9994cep+1,
      0x1.81c70b73d07c8p+1, 0x1.82404e492a37ep+1, 0x1.82404e492a37ep+1, 0x0p+0, 0x0p+0,
      0x1.4d2112b7c8f55p-2, 0x1.6a8p+6, 0x1.68b6db6db6db8p+6, 0x1.ff967717dc2dcp+10, 0x1.23f89f03f4f03p-3,
      0x1.6f63ceb8fdef9p-6, 0x1.b9658227a41a6p+8, 0x1.3a6a801ca6102p+3, 0x1.4d2112b7c8f55p-2, 0x1.56505a19b5deep-1,
      0x1p-1, 0x1.921f6cacd184cp-3, 0x1.695e4ec9277b7p-3, 0x1.921f6cacd184cp-1, 0x1.1067cd51e36abp+2,
      0x1.77e2d39e22ac7p-3, 0x1.4f06f69446737p-1, 0x1.61791a9e10f79p-1, 0x1.1ef1add65e349p-6, 0x1.0b0eed7ed8971p-1,
      0x1.469badf491ec7p-3, 0x1.5cb5d8fbfd123p-1, 0x1.b5d73b5172b8ap+4, 0x1.91ad100064314p+5, 0x1.5b72dda1af73fp+4,
      0x1.fbb92ff0bc742p+2, 0x1.9a38e99d50cd4p+3}},
    {"60u, three rings", HighRipple(), testing::kT80.geometry, 8, {6, 56, 1, 34, 6},
     {0x1.0e55e87596869p-3, 0x1.96103c3dae6b6p-4, 0x1.2fb3d6f92dc4cp-4, 0x1.ce17a4e6a4b63p-2, 0x1.10b481a66c36bp-2,
      0x1.8c8bdad43c54ep+3, 0x1.28959fef56b22p+3, 0x1.350c98812568bp+4, 0x1.e857788706762p+3, 0x1.350c98812568bp+4,
      0x1.5f43ae10cf941p+1, 0x1.8c8bdad43c54ep+3, 0x1.b5eea2e0cc40bp+5, 0x1.87ae507627889p-4, 0x1.ad4e4b87c98d1p-4,
      0x1.b8a41a84ec79ap+1, 0x1.e2f814f8c2becp+1, 0x1.7014d35bd0147p+10, 0x1.8c351416abc8dp-1, 0x1.67190487362f1p+2,
      0x1.1bb675ac19a91p+2, 0x1.67190487362f1p+2, 0x1.e6521bf609e0ap+3, 0x1.6f833d5a5d1c6p+3, 0x1.e6521bf609e0ap+3,
      0x1.8feb581c661d4p+3, 0x1.2b65f0b285d8ap+3, 0x1.8feb581c661d4p+3, 0x1.920f24f8e2e73p+2, 0x1.0f6bd34ea71b5p+2,
      0x1.920f24f8e2e73p+2, 0x1.82261f3263668p+6, 0x1.83393010f2562p+6, 0x1.c3695d1f4edf2p+10, 0x1.075bd73d0ad8p-3,
      0x1.77ac1ec26d2b7p-6, 0x1.e48de10b765a1p+6, 0x1.6dd1f167bc1d9p+6, 0x1.9ea67c78bb01cp+0, 0x1.c3c027ab7d7d8p+0,
      0x1.8p+0, 0x1.c463ae2541d8fp+0, 0x1.22748c1d00b1cp-1, 0x1.c463ae2541d8fp+0, 0x1.ff46ed5f789d6p+2,
      0x1.5df6bf4bcef53p-4, 0x1.d9652bd3c3611p+0, 0x1.465980a4d60dbp-2, 0x1.d4ac28b4338bcp-9, 0x1.b7c14ab0aadadp-2,
      0x1.1df08978a221bp-1, 0x1.f9d12ed0f78f2p-1, 0x1.a102ef135a317p+4, 0x1.4c2b60aeefebep+4, 0x1.4d596a5cad24p+4,
      0x1.3b461680dacfap+4, 0x1.3b73188a7536cp+4}},
};
// clang-format on

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(CalcOptions, AtTheirDefaultsEveryNumberIsTheOneBefore) {
  // Also on an object that has just calculated with every option on, as the
  // window's and a search's objects are reused.
  Calculation reused;
  for (const Recorded& d : kRecorded) {
    SCOPED_TRACE(d.design);
    const MaterialCurve& curve = CatalogueCurve(test::Row(d.material));
    Design refined = d.numbers;
    refined.options = {.ALtol = 8, .Ta = 40, .acloss = true, .lossfit = true, .tsw = 50};
    Calculate(refined, d.ring, curve, reused);
    Calculation fresh;
    for (Calculation* c : {&fresh, &reused}) {
      Calculate(d.numbers, d.ring, curve, *c);
      ASSERT_TRUE(c->Completed());
      const DesignResults& r = c->results;
      EXPECT_EQ((std::array{r.N, r.wire, r.Ns, r.Nfit, r.passes}), d.counts);
      for (std::size_t i = 0; i < std::size(kNumbers); ++i)
        EXPECT_TRUE(SameBits(r.*kNumbers[i], d.values[i])) << kNames[i] << ": " << r.*kNumbers[i];
      // What the defaults add beside them.
      EXPECT_EQ(r.Lmin, r.L);
      EXPECT_EQ(r.Lmax, r.L);
      EXPECT_EQ(r.Tw, 25 + r.dT);
      EXPECT_GT(r.Lpk, 0);
      EXPECT_EQ(r.Pac + r.RacRdc + r.Psw + r.Pconv, 0) << "the refinements' values stay 0";
    }
  }
}

// ---------------------------------------------------------------------------
// Dowell's factor against its complex form, evaluated here on its own:
// Fr = Re[ψ·coth ψ] + 2(m² − 1)/3·Re[ψ·tanh(ψ/2)], ψ = (1 + j)Δ; one relative
// tolerance for all.
TEST(DowellFactor, AgreesWithTheComplexFormOfTheLayerSolution) {
  constexpr double kRelative = 1e-9;
  // tanh is 1 to the last bit past a real part of 20, where some libraries'
  // complex tanh (mingw-w64's) overflows into NaN.
  const auto tanh = [](std::complex<double> z) { return z.real() > 20 ? std::complex<double>(1) : std::tanh(z); };
  const auto complexForm = [&](double Delta, double m) {
    const std::complex<double> psi(Delta, Delta);
    const double skin = (psi / tanh(psi)).real();
    const double layers = (psi * tanh(psi / 2.0)).real();
    return skin + 2 * (m * m - 1) / 3 * layers;
  };
  const struct {
    double Delta;
    int m;
  } cases[] = {{0.0005, 1}, {0.0005, 4}, {0.01, 3}, {0.3, 1}, {1, 1},  {1, 2},   {2, 3},
               {4.4, 2},    {10, 5},     {39, 2},   {41, 2},  {80, 1}, {300, 3}, {1000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Delta " << c.Delta << ", m " << c.m);
    const double expected = complexForm(c.Delta, c.m);
    EXPECT_NEAR(DowellFactor(c.Delta, c.m), expected, kRelative * expected);
  }
  // Its two limits: 1 + (5m² − 1)·Δ⁴/45 for a thin layer, Δ·(2m² + 1)/3 for
  // a thick one.
  EXPECT_NEAR(DowellFactor(0.05, 3) - 1, 44 * std::pow(0.05, 4) / 45, kRelative);
  EXPECT_NEAR(DowellFactor(60, 3), 60.0 * 19 / 3, kRelative * 380);
}

// The harmonics of a triangle carry its mean square ΔI²/12 (Parseval): the
// fifty taken leave out less than a ten-thousandth of it.
TEST(RippleHarmonics, CarryTheTrianglesMeanSquare) {
  for (const double D : {0.05, 0.2, 0.451262, 0.5, 0.9}) {
    SCOPED_TRACE(D);
    const HarmonicValues squares = RippleMeanSquares(2.926, D);
    double sum = 0;
    for (const double s : squares) sum += s;
    EXPECT_NEAR(sum, 2.926 * 2.926 / 12, 1e-4 * 2.926 * 2.926 / 12);
  }
  // The recurrence of the sines against each sine on its own.
  const HarmonicValues squares = RippleMeanSquares(2.926, 0.451262);
  for (int n = 1; n <= kRippleHarmonics; ++n)
    EXPECT_NEAR(squares[n - 1], std::pow(RippleHarmonic(n, 2.926, 0.451262), 2) / 2, 1e-13) << n;
  // The symmetric triangle's fundamental: 4·ΔI/π².
  EXPECT_DOUBLE_EQ(RippleHarmonic(1, 2, 0.5), 8 / (pi * pi));
  EXPECT_NEAR(RippleHarmonic(2, 2, 0.5), 0, 1e-16) << "no even harmonics";
}

// Rac/Rdc of a round strand alone in space (skin effect only), from the
// Kelvin functions: (x/2)·(ber·bei′ − bei·ber′)/(ber′² + bei′²), x = d/(δ√2);
// the asymptote d/(4δ) + 1/4 + 3δ/(32d) past x = 10, where the series loses
// digits.
double IsolatedStrandFactor(double d, double delta) {
  const double x = d / (delta * std::sqrt(2.0));
  if (x > 10) return d / (4 * delta) + 0.25 + 3 * delta / (32 * d);
  double ber = 0, bei = 0, dber = 0, dbei = 0;
  double even = 1;  // ((2k)!)²
  double odd = 1;   // ((2k + 1)!)²
  for (int k = 0; k < 30; ++k) {
    if (k > 0) even *= std::pow((2 * k - 1) * 2.0 * k, 2);
    odd = even * std::pow(2 * k + 1.0, 2);
    const double sign = k % 2 == 0 ? 1 : -1;
    ber += sign * std::pow(x / 2, 4 * k) / even;
    bei += sign * std::pow(x / 2, 4 * k + 2) / odd;
    if (k > 0) dber += sign * 2 * k * std::pow(x / 2, 4 * k - 1) / even;
    dbei += sign * (2 * k + 1) * std::pow(x / 2, 4 * k + 1) / odd;
  }
  return x / 2 * (ber * dbei - bei * dber) / (dber * dber + dbei * dbei);
}

// For the starting design the AC part of the winding loss lies between the
// skin effect of its strands alone and Dowell's layers of solid foil (η = 1),
// both evaluated here over the same harmonics with the calculation's skin
// depth.
TEST(AcLoss, LiesBetweenTheIsolatedStrandAndTheFoilLayers) {
  const Calculation c = StartingOnT106({.acloss = true});
  ASSERT_TRUE(c.Completed());
  const DesignResults& r = c.results;
  ASSERT_EQ(r.layers[1].count, 24) << "34 passes: two layers";
  const double delta = SkinDepth(100);
  const double h = std::sqrt(pi) / 2 * r.dw;
  double strand = 0, foil = 0;
  for (int n = 1; n <= kRippleHarmonics; ++n) {
    const double In = RippleHarmonic(n, r.dI_Umin, r.D_Umin);  // the worse end of this step-up converter
    const double deltaN = delta / std::sqrt(n);
    strand += (IsolatedStrandFactor(r.dw, deltaN) - 1) * In * In / 2;
    foil += (DowellFactor(h / deltaN, 2) - 1) * In * In / 2;
  }
  strand *= r.Rw;
  foil *= r.Rw;
  EXPECT_GT(r.Pac, strand);
  EXPECT_LT(r.Pac, foil);
  EXPECT_GT(strand, 0.002);  // ≈ 3 mW
  EXPECT_LT(foil, 0.065);    // ≈ 61 mW
  EXPECT_NEAR(r.RacRdc, DowellFactor(h / delta * std::sqrt(h / r.pitch), 2), 1e-3 * r.RacRdc);
  // The winding loss is the DC one with the AC part added (the fifty
  // harmonics hold all but a millionth of the ripple).
  const Calculation plain = StartingOnT106({});
  EXPECT_GT(r.Pw, plain.results.Pw + r.Pac * 0.99);
}

// Dowell's factors are kept for the wire, layers and frequency they were
// computed for: a reused object gives what a fresh one gives.
TEST(AcLoss, AReusedCalculationGivesWhatAFreshOneGives) {
  Design a = test::StartingDesign();
  a.options.acloss = true;
  Design b = a;
  b.F = 150;
  Design c = a;
  c.Irip = 60;  // another wire
  Calculation reused;
  for (const Design* d : {&a, &b, &a, &c, &a}) {
    Calculate(*d, kT106.geometry, CatalogueCurve(test::Row(3)), reused);
    const Calculation fresh = Calculate(*d, kT106.geometry, CatalogueCurve(test::Row(3)));
    ASSERT_TRUE(fresh.Completed());
    EXPECT_TRUE(SameBits(reused.results.Pw, fresh.results.Pw));
    EXPECT_TRUE(SameBits(reused.results.RacRdc, fresh.results.RacRdc));
  }
}

// ---------------------------------------------------------------------------
// ALtol: the turns are sized on the least AL, so the inductance at that AL
// still reaches the required one; at 8 % the starting design needs two turns
// more (at 18 the least AL gives 16.456 µH of 16.466).
TEST(ALTolerance, SizesTheTurnsOnTheLeastAL) {
  const struct {
    double ALtol;
    int N;
  } cases[] = {{0, 17}, {8, 19}, {10, 19}, {25, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ALtol);
    const DesignResults r = StartingOnT106({.ALtol = c.ALtol}).results;
    EXPECT_EQ(r.N, c.N);
    EXPECT_DOUBLE_EQ(r.Lmin, r.L * (1 - c.ALtol / 100));
    EXPECT_DOUBLE_EQ(r.Lmax, r.L * (1 + c.ALtol / 100));
    EXPECT_GE(r.Lmin, r.Lreq);
  }
  // The nominal design falls 7.8 % short at the least AL.
  const DesignResults plain = StartingOnT106({}).results;
  EXPECT_NEAR(plain.L * 0.92, 15.18, 0.005);
}

// The inductance at the peak current: the adviser's pick for the starting
// inputs, 13 turns on T106 in 125u, has 15.36 µH there (to the digits given).
TEST(PeakInductance, IsTheInductanceAtThePeakField) {
  const DesignResults r = StartingOnT106({}, 11).results;
  ASSERT_EQ(r.N, 13);
  EXPECT_NEAR(r.Lpk, 15.36, 0.005);
  EXPECT_DOUBLE_EQ(r.LpkRatio, r.Lpk / r.Lreq);
  EXPECT_LT(r.LpkRatio, 0.94);
  // The same roll-off as the bias: at the bias field it gives L.
  const MaterialCurve& curve = CatalogueCurve(test::Row(11));
  EXPECT_DOUBLE_EQ(InductanceFactor(curve.Permeability(r.Hdc), kT106.geometry.Ae, kT106.geometry.le) * 169, r.L);
}

// The least AL and the roll-off at the peak current at once: the 48 → 12 V
// buck on two K20 rings of -26 at 8 % has 22 turns and a peak of 11.141743 A,
// a field of 22 × 11.141743 / 49.2 mm = 4982.080 A/m between the grid points
// 3200 (0.586) and 6400 A/m (0.356): µ = 75 × (0.586 − log2(4982.080 / 3200)
// × 0.230) = 75 × 0.4391044, Lpk = 0.4π × 75 × 0.4391044 × 46.4 / 49.2 / 1000
// × 22² = 18.890228 µH, 101.2 % of the required 18.663876 µH. At the least AL
// 0.92 × that is 17.379010 µH, 93.1 %: the nominal choke reaches the
// required L at the peak, the least one of the lot does not.
TEST(PeakInductance, AtTheLeastAlTakesTheToleranceOffThePeakInductance) {
  Design d = Buck48To12();
  d.options.ALtol = 8;
  const DesignResults r = Calculate(d, kK20, CatalogueCurve(test::Row(3))).results;
  ASSERT_EQ(r.N, 22);
  EXPECT_TRUE(test::Worked(r.Ipk, 11.141743));
  EXPECT_TRUE(test::Worked(r.Lreq, 18.663876));
  EXPECT_TRUE(test::Worked(r.Hpk, 4982.080));
  EXPECT_TRUE(test::Worked(r.Lpk, 18.890228));
  EXPECT_TRUE(test::Worked(r.LpkMin, 17.379010));
  EXPECT_TRUE(test::Worked(r.LpkMinRatio, 17.379010 / 18.663876));
  EXPECT_GT(r.LpkRatio, 1);
  EXPECT_LT(r.LpkMinRatio, 1);
  // Without the tolerance the least AL is the nominal one.
  d.options.ALtol = 0;
  const DesignResults plain = Calculate(d, kK20, CatalogueCurve(test::Row(3))).results;
  EXPECT_EQ(plain.LpkMin, plain.Lpk);
  EXPECT_EQ(plain.LpkMinRatio, plain.LpkRatio);
}

// ---------------------------------------------------------------------------
// Ta: the copper is taken at the ambient plus its rise.
TEST(AmbientTemperature, TakesTheCopperAtTheAmbientPlusTheRise) {
  const DesignResults at25 = StartingOnT106({}).results;
  const DesignResults at60 = StartingOnT106({.Ta = 60}).results;
  EXPECT_EQ(at60.Tw, 60 + at60.dT);
  EXPECT_GT(at60.dT, at25.dT);  // more resistance, more loss
  // The resistances in the ratio of the copper's resistivity at the two
  // winding temperatures (the five rounds settle to a few parts in 10⁵).
  EXPECT_NEAR(at60.Rw / at25.Rw, CopperResistivityRatio(at60.Tw) / CopperResistivityRatio(at25.Tw), 1e-4);
  EXPECT_EQ(at60.Pcore, at25.Pcore);
}

// Iron powder ages at 85 °C: the 48 → 12 V, 10 A, 200 kHz buck on two 20 × 12
// × 6 mm rings of -26 runs at about 84 °C in 25 °C air, and over 85 °C a
// degree warmer. A warning only: the run completes.
TEST(CoreAging, WarnsOfIronPowderAt85DegreesOrMore) {
  const struct {
    int material;
    double Ta;
    bool aging;
  } cases[] = {{3, 25, false}, {3, 26, true}, {3, 60, true}, {8, 60, false}, {12, 60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.material << ", Ta " << c.Ta);
    Design d = Buck48To12();
    d.options.Ta = c.Ta;
    const Calculation calc = Calculate(d, kK20, CatalogueCurve(test::Row(c.material)));
    ASSERT_TRUE(calc.Completed());
    EXPECT_EQ(calc.results.coreAging, c.aging) << calc.results.Tw;
  }
  Design d = Buck48To12();
  EXPECT_NEAR(Calculate(d, kK20, CatalogueCurve(test::Row(3))).results.Tw, 84, 0.5);
}

// ---------------------------------------------------------------------------
// lossfit: the maker's worked example, 20 turns on a 60µ ring (le 63.5 mm,
// Ae 65.4 mm²) at 20 A DC and 100 kHz, has 44 mW of core loss at 2 A and
// 700 mW at 8 A peak to peak. The flux swing is taken with the permeability
// the roll-off gives at the bias; within 10 % (the roll-off's share: its
// swing is a few per cent below the maker's).
TEST(CurrentKoolMuLoss, ReproducesTheMakersWorkedExample) {
  constexpr double kTolerance = 0.10;
  const CoreGeometry ring{.OD = 0, .ID = 0, .H = 0, .Ae = 65.4, .le = 63.5, .rings = 1, .AeTotal = 65.4};
  const MaterialCurve& curve = CatalogueCurve(test::Row(8));  // 60u
  const double Ve = ring.Ae * ring.le / 1000;                 // cm³
  const struct {
    double ripple;     // A peak to peak
    double published;  // mW
  } cases[] = {{2, 44}, {8, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ripple);
    DesignResults r;
    r.N = 20;
    r.Ipk = 20 + c.ripple / 2;
    r.Bend = curve.Bend();
    const double mu = curve.Permeability(FieldStrength(20, 20, ring.le));
    // V·µs that swing the flux by μ0·μ·N·ΔI/le: ΔB·Ae·N.
    r.VTmax = kMu0 * 1e-6 * mu * 20 * c.ripple / (ring.le / 1000) * ring.Ae * 20;
    ComputeFluxAndCoreLoss(curve, ring, 100, r, true);
    EXPECT_NEAR(r.Pv * Ve, c.published, kTolerance * c.published);
    ComputeFluxAndCoreLoss(curve, ring, 100, r, false);
    EXPECT_GT(r.Pv * Ve, c.published * 1.15) << "the older fit";
  }
}

// Only the six Kool Mu rows have newer data.
TEST(CurrentKoolMuLoss, ChangesOnlyTheKoolMuRows) {
  for (int row = 1; row <= 14; ++row) {
    SCOPED_TRACE(row);
    const DesignResults plain = StartingOnT106({}, row).results;
    const DesignResults current = StartingOnT106({.lossfit = true}, row).results;
    const bool koolMu = row >= 6 && row <= 11;
    EXPECT_EQ(current.Pv != plain.Pv, koolMu);
    if (koolMu) {
      EXPECT_EQ(current.Pv, PowerLawCoreLoss(*CurrentKoolMuLoss(test::Row(row)), current.Bac, 100));
    }
    // The loss by the current data, whatever the option: lossfit's Pcore.
    EXPECT_EQ(plain.PcoreFit, koolMu ? current.Pcore : 0);
    EXPECT_EQ(current.PcoreFit, koolMu ? current.Pcore : 0);
  }
  EXPECT_EQ(CurrentKoolMuLoss(test::Row(6))->k, 52.36);
  EXPECT_EQ(CurrentKoolMuLoss(test::Row(11))->k, 44.30);
}

// ---------------------------------------------------------------------------
// tsw: Psw = ½·Uoff·I·tsw·F at the worse supply end. The starting design on
// the worked ring at 50 ns: the switch turns off against 19 + 0.6 V and
// carries the 12.392072 A of the input at Umin, 100 kHz: 0.60722 W; Pconv adds
// Ptot and 10.8 V × 12.392072 A − 19 V × 6.8 A of conduction.
TEST(SwitchingLoss, IsHalfTheTransitionsVoltAmpereTimesTheirShareOfThePeriod) {
  test::Calc calc;
  calc.design.options.tsw = 50;
  const DesignResults& r = calc.Run().results;
  const double Psw = 0.5 * 19.6 * 12.392072 * 50e-9 * 100e3;
  EXPECT_TRUE(test::Worked(r.Psw, Psw));
  EXPECT_TRUE(test::Worked(r.Pconv, r.Ptot + Psw + 10.8 * 12.392072 - 19 * 6.8));

  // A step-down switch turns off against the supply and carries the output
  // current: at 48 V and 10 A, 200 kHz and 100 ns, 4.8 W.
  EXPECT_DOUBLE_EQ(SwitchingLoss(48, 10, 100, 200), 4.8);
  Design buck = Buck48To12();
  buck.options.tsw = 100;
  EXPECT_DOUBLE_EQ(Calculate(buck, kK20, CatalogueCurve(test::Row(3))).results.Psw, 4.8);
}

// ---------------------------------------------------------------------------
// Options outside their ranges are refused after the inputs, naming the
// option; the ends are taken.
TEST(CalcOptions, OutOfRangeIsRefusedNamingTheOption) {
  const struct {
    CalcOptions options;
    InputField refused;
  } cases[] = {
      {{.ALtol = 50}, InputField::None},
      {{.ALtol = 50.01}, InputField::ALtol},
      {{.ALtol = -1}, InputField::ALtol},
      {{.Ta = -60}, InputField::None},
      {{.Ta = -61}, InputField::Ta},
      {{.Ta = 200}, InputField::None},
      {{.Ta = 201}, InputField::Ta},
      {{.tsw = 10000}, InputField::None},
      {{.tsw = -0.5}, InputField::tsw},
      {{.tsw = INFINITY}, InputField::tsw},
      {{.ALtol = NAN, .tsw = -1}, InputField::ALtol},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.refused));
    EXPECT_EQ(OptionOutOfRange(c.options), c.refused);
    test::Calc calc;
    calc.design.options = c.options;
    const Calculation& out = calc.Run();
    if (c.refused == InputField::None) {
      EXPECT_NE(out.stop, Stop::OptionOutOfRange);
    } else {
      EXPECT_EQ(out.stop, Stop::OptionOutOfRange);
      EXPECT_EQ(out.field, c.refused);
      EXPECT_EQ(out.reached, Stage::Inputs);
    }
  }
  test::Calc both;
  both.design.F = 0;
  both.design.options.ALtol = 99;
  EXPECT_EQ(both.Run().stop, Stop::NotPositive) << "the inputs first";
}

}  // namespace
}  // namespace velmora
