/*
 * Defines the one signature record the exported report reads for its cover and footer. Every field
 * is a std::string_view over a string literal, which has static storage, so the views never
 * dangle. Built entirely from constant expressions, the record is constant-initialised, ready
 * before any dynamic initialisation that might read it.
 */
#include "painel/assinatura.hpp"

namespace vuro {

namespace {

// 136 × 136 JPEG, drawn at 68 × 68.
constexpr std::string_view RETRATO =
    "data:image/jpeg;base64,"
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAkGBwgHBgkIBwgKCgkLDRYPDQwMDRsUFRAWIB0iIiAdHx8kKDQsJCYx"
    "Jx8fLT0tMTU3Ojo6Iys/RD84QzQ5Ojf/2wBDAQoKCg0MDRoPDxo3JR8lNzc3Nzc3Nzc3Nzc3Nzc3Nzc3Nzc3Nzc3"
    "Nzc3Nzc3Nzc3Nzc3Nzc3Nzc3Nzc3Nzc3Nzf/wAARCACIAIgDASIAAhEBAxEB/8QAHAAAAgIDAQEAAAAAAAAAAAAA"
    "AAQBAwIGBwUI/8QANhAAAgIBAgMGBAUBCQAAAAAAAQIAAwQFEQYSMQcTIVFhcSJBgaEyQnKRsRQVIzNSU2KissH/"
    "xAAZAQADAQEBAAAAAAAAAAAAAAAAAQMCBAX/xAAhEQEBAQACAgICAwAAAAAAAAAAAQIDERIxBCETQTJRYf/aAAwD"
    "AQACEQMRAD8A5HCEJdwiEJIG8AiSATM1SWKkY7VBJISXhJkEgz5F+SRyRrkkckB5FSkx2MaKTApA5S8JYyTAjaI0"
    "QhCAEIQgBCEkDeAAG8tRIIsvRYytQqS1UmSJLlSCd0qCTIJL1SO4Gk5+okjAwsjI2691WW299ukbPbzOSRyTbV4C"
    "4mavnGlPy+RtQH9ubeeVqGh6npo5s/T8mhd9ueyshSffpF3Ds1PceKUmDJHCkrZIymiTJKWSOskpdYlJSZG0iXOs"
    "qI2ibiIQhACWIswUbmX1iMVYiy9FmNYjFawStSiy+qpnYKilmJ2AA3JMhFnS+yjh1LrH1rLrDLU3JjKw/N82+nQf"
    "Xyhb1Gc5u9dQ3wf2c0VVJmcQJ3lx2ZMXf4U/X5n06ee86JTVXRUtVFaV1qNlRFAAHoBM4SNtr0MYzidQSGUMpVgC"
    "pGxBHgRJhBto3FnZ5g6jVZk6OiYmYPHu18K7PTb8p9R4enznIMvEuxMizHya2rurYq6MNiDPpiaB2qcOplYH9sY1"
    "YGRj7C/Yfjr6bn1H8E+Qm86/VcvNwzryy426yh1jrrKHWUcuaSdYu6x1xFnES2aXhJI2MImmSCMViUVxmsRs1fWI"
    "zWJRWIzWI0dLq1n0LwzhLp/D+n4qrylKFLD/AHEbt9yZ8+1ifSONYt2PVbX+B0DL7ETG1/i+7VkIQk3aIQhACVZN"
    "FeVjW49w5q7UKOPMEbGWwgT5ry6Gx77aXHx1uUb3B2idgns8QWJdreo21/gfKtZfYsSJ5Fgl3lT2UsEWsEbsEWsE"
    "SuSriEmyESsTXGa4rXGazGzo1XGa4rWYzWY0dGq53LgHU11LhnF+IG3GXuLB5cvT/jt95wyszaOCuIm0DUuewFsS"
    "4BbkHUeTD1H8ExancHDyeG/v07bCV419WVQl+PYtlVg5ldTuCJZIvTEIQgYnncQakukaNl5zEBq6zyA/Nz4KP32n"
    "oMyopZ2Cqo3JJ2AE5D2gcTrrOSuHhNvhY7E83+q/Tf2Hy9zHmd1Hm5JjP+tLsO5JPWK2Riwxawyzzsl7ItZGLDFr"
    "DEtkvZCRZCJWIQxisxVfAy+sxlTlZjNZidZjFbRo6hysxhGiSNL0aCVjaOG+KdQ0JuXHcWYzHd6LPwn1Hkfb67zo"
    "Wm8f6NloP6prMOzbxWxSy7+hH/oE42rywPFcytY5t8f1PTvC8RaK1fONVw9vW5Qf233nmahx3oWIh7q98qwfkpQ/"
    "ydhON88gvF4RW/L3fUbNxNxln62rULtjYZ60ody36j8/bpNVdoM8pdpqTpz261e9MXMXsMzdpQ7QUzFVhi1hlzmL"
    "OYlcxU5hMT4mESiJYjSuSDtAG0aXo0SRpejRsWHUaO4GLlZ964+Fj233N0StSx+093gXgfM4kZcrJLY2mBvG3b4r"
    "duoTf+eg9ek7Vo+j4Gi4gxtNxkpT8xA+Jz5sepPvM3XR44Lr7vpzLSezLVcgB9SyacJT+Qf3j/Y7febPi9mmi1Be"
    "/vzL2+e7hVP0A3+83WEx5V0Z4OOfprI4C4bC7HAYn/Mb7N/+0TyezbQrdzU+XSflyWgj7gzcoQ8q1+Lj/pynVey/"
    "OqUvpmdVk7Dfu7V7tvYHxB+u00TVtNz9JyDRqWLbj2fIOPBvUHoR6ifSMWz8DE1LFfGz8eu+luqWLuPceR9R4xzd"
    "/aWvjZv8fp8yu0odp0Djvs9v0dLNQ0fnyMBRzWVnxekfM+q+vUfPznOXaUl7Q8Lm9VDtF3aZO0qJ3g3IiEIRGIQh"
    "AJB2m5dm/CjcU6se/wB10/G2bIYeHN5IPU/Yb+k03r0n05wJoK8O8MYmCV2vZe9yD52MPH9vBfYCK3qN4z5V7tNV"
    "ePSlNFa11VqFRFGwUDoAJnCEm6RCEIAQhCAEIQgBOE9q/Bw0LLGqadWF07KfZq1HhTZ12/SfHby8R5Tu0Q13S6Nb"
    "0fL03K/wsisoTtvynqGHqDsfpHL0xrPlHykTvIl+bi24OZfiZK8t1FjV2L5Mp2P8SiUcwhCEAIQhAPb4JwhqHFuk"
    "4zoHRspC6noVU8xH7Az6ihCY0vxehCEJlUQhCAEIQgBCEIAQhCAfOva5hDD46zSiBUyFS4AeqgE/VgTNMhCUnpy6"
    "90QhCNl//9k=";

}  // namespace

// Aggregate initialisation is positional: the values go to `nome`, `registro_curto`,
// `registro_longo`, `perfil`, `apelido` and `retrato`, in that order. All six are
// std::string_view, so reordering the struct's fields would swap texts with no compile error.
const AssinaturaRelatorio ASSINATURA_RELATORIO = {
    "Equipe Orvanel",
    "Educação financeira · Orvanel",
    "Equipe de educação financeira da Orvanel, responsável pelo conteúdo do CADRIX Vuro",
    "https://orvanel.example.com/cadrix-vuro",
    "@orvanel",
    RETRATO,
};

}  // namespace vuro
