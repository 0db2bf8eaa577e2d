#include "net/service_endpoints.h"
#include "support/qt_printers.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

struct BaseCase {
    const char* name;
    QString value;
    std::optional<QString> expected;
};

void PrintTo(const BaseCase& c, std::ostream* os) {
    *os << c.name;
}

class NormalizedBaseTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(NormalizedBaseTest, AcceptsOnlySchemeHostAndPort) {
    EXPECT_EQ(ServiceEndpoints::normalizedBase(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizedBaseTest,
    ::testing::Values(
        BaseCase{"loopback_with_port", QStringLiteral("http://127.0.0.1:8080"),
                 QStringLiteral("http://127.0.0.1:8080")},
        BaseCase{"one_trailing_slash", QStringLiteral("http://127.0.0.1:8080/"),
                 QStringLiteral("http://127.0.0.1:8080")},
        BaseCase{"two_trailing_slashes", QStringLiteral("http://127.0.0.1:8080//"), std::nullopt},
        BaseCase{"https_host", QStringLiteral("https://Stripe.Example"),
                 QStringLiteral("https://stripe.example")},
        BaseCase{"surrounding_blanks", QStringLiteral("  http://localhost:9 \n"),
                 QStringLiteral("http://localhost:9")},
        BaseCase{"ipv6", QStringLiteral("http://[::1]:9000"), QStringLiteral("http://[::1]:9000")},
        BaseCase{"other_scheme", QStringLiteral("ftp://127.0.0.1"), std::nullopt},
        BaseCase{"no_scheme", QStringLiteral("127.0.0.1:8080"), std::nullopt},
        BaseCase{"with_path", QStringLiteral("http://127.0.0.1:8080/api"), std::nullopt},
        BaseCase{"with_query", QStringLiteral("http://127.0.0.1?x=1"), std::nullopt},
        BaseCase{"with_fragment", QStringLiteral("http://127.0.0.1#x"), std::nullopt},
        BaseCase{"with_user", QStringLiteral("http://me:secret@127.0.0.1"), std::nullopt},
        BaseCase{"no_host", QStringLiteral("http://"), std::nullopt},
        BaseCase{"empty", QString(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct VariableCase {
    const char* variable;
    QString ServiceEndpoints::*field;
};

const VariableCase variables[] = {
    {"ZINGBOARD_STRIPE_API_BASE", &ServiceEndpoints::stripeApiBase},
    {"ZINGBOARD_DATAFAST_API_BASE", &ServiceEndpoints::datafastApiBase},
    {"ZINGBOARD_GA_DATA_API_BASE", &ServiceEndpoints::gaDataApiBase},
    {"ZINGBOARD_GA_ADMIN_API_BASE", &ServiceEndpoints::gaAdminApiBase},
    {"ZINGBOARD_GSC_API_BASE", &ServiceEndpoints::gscApiBase},
    {"ZINGBOARD_GOOGLE_ACCOUNTS_BASE", &ServiceEndpoints::googleAccountsBase},
    {"ZINGBOARD_GOOGLE_OAUTH2_BASE", &ServiceEndpoints::googleOAuth2Base},
};

ServiceEndpoints::Lookup lookupFrom(QHash<QString, QString> values) {
    return [values](const QString& name) -> std::optional<QString> {
        const auto found = values.constFind(name);
        return found == values.constEnd() ? std::nullopt : std::optional<QString>(found.value());
    };
}

TEST(ServiceEndpoints, DefaultsAreHttpsBases) {
    const ServiceEndpoints endpoints = ServiceEndpoints::fromEnvironment(lookupFrom({}));
    EXPECT_EQ(endpoints, ServiceEndpoints{});
    for (const auto& variable : variables) {
        const QString& base = endpoints.*variable.field;
        EXPECT_EQ(ServiceEndpoints::normalizedBase(base), base) << variable.variable;
        EXPECT_TRUE(base.startsWith(QLatin1String("https://"))) << variable.variable;
    }
}

TEST(ServiceEndpoints, EachVariableReplacesOnlyItsOwnBase) {
    for (const auto& variable : variables) {
        const ServiceEndpoints endpoints = ServiceEndpoints::fromEnvironment(
            lookupFrom({{QLatin1String(variable.variable), QStringLiteral("http://127.0.0.1:4567/")}}));
        for (const auto& other : variables) {
            const QString expected = &other == &variable ? QStringLiteral("http://127.0.0.1:4567")
                                                         : ServiceEndpoints{}.*other.field;
            EXPECT_EQ(endpoints.*other.field, expected) << variable.variable << " set, " << other.variable;
        }
    }
}

TEST(ServiceEndpoints, InvalidValueKeepsDefaultWhileValidOnesApply) {
    const ServiceEndpoints endpoints = ServiceEndpoints::fromEnvironment(
        lookupFrom({{QStringLiteral("ZINGBOARD_STRIPE_API_BASE"), QStringLiteral("file:///etc")},
                    {QStringLiteral("ZINGBOARD_GSC_API_BASE"), QStringLiteral("")},
                    {QStringLiteral("ZINGBOARD_GOOGLE_OAUTH2_BASE"), QStringLiteral("http://127.0.0.1:9")}}));
    EXPECT_EQ(endpoints.stripeApiBase, ServiceEndpoints{}.stripeApiBase);
    EXPECT_EQ(endpoints.gscApiBase, ServiceEndpoints{}.gscApiBase);
    EXPECT_EQ(endpoints.googleOAuth2Base, QStringLiteral("http://127.0.0.1:9"));
}

TEST(ServiceEndpoints, ReadsTheProcessEnvironment) {
    qputenv("ZINGBOARD_DATAFAST_API_BASE", "http://127.0.0.1:3210/");
    const ServiceEndpoints endpoints = ServiceEndpoints::fromEnvironment();
    qunsetenv("ZINGBOARD_DATAFAST_API_BASE");
    EXPECT_EQ(endpoints.datafastApiBase, QStringLiteral("http://127.0.0.1:3210"));
}

} // namespace
