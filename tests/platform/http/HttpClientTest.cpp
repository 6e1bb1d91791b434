/*
 * Runs HttpClient over real loopback sockets and checks what comes back in HttpResult. Where an
 * exchange is needed, the test scripts raw responses in a LocalHttpServer, makes the request, then
 * compares the result and the request heads the server recorded. Two outcomes are kept apart: an
 * HTTP answer of whatever status fills response, while a request that got none leaves Ok() false
 * with a text in error.
 */
#include <gtest/gtest.h>

#include <stop_token>
#include <thread>

#include "platform/http/HttpClient.h"
#include "platform/http/LocalHttpServer.h"

using platform::HttpClient;
using platform::HttpResult;
using test::LocalHttpServer;

namespace {

const std::string DATE_LINE = "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n";

}  // namespace

TEST(HttpClientTest, GetReturnsStatusHeadersAndBody) {
    LocalHttpServer server(
        {LocalHttpServer::Response("200 OK", DATE_LINE + "X-Mixed-Case: yes\r\n", "hello")});
    HttpResult result = HttpClient().Get(server.Url("/home"));

    // ASSERT stops the test here on failure, because the lines below dereference response.
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.response->status, 200);
    EXPECT_EQ(result.response->body, "hello");
    for (const char* name : {"date", "Date", "DATE"}) {
        const std::string* date = result.response->headers.Find(name);
        ASSERT_NE(date, nullptr) << name;
        // Surrounding whitespace and the line end are not part of the value.
        EXPECT_EQ(*date, "Sun, 06 Nov 1994 08:49:37 GMT");
    }
    EXPECT_NE(result.response->headers.Find("x-mixed-case"), nullptr);
    EXPECT_EQ(result.response->headers.Find("missing"), nullptr);
    std::vector<std::string> requests = server.Requests();
    // The server records a request head before it sends the answer, so no wait is needed once Get
    // has returned.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("GET /home HTTP/1.1\r\n")) << requests[0];
}

TEST(HttpClientTest, ErrorStatusIsAnAnswerNotAFailure) {
    LocalHttpServer server({LocalHttpServer::Response("404 Not Found", DATE_LINE, "gone")});
    HttpResult result = HttpClient().Get(server.Url());
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.response->status, 404);
    EXPECT_EQ(result.response->body, "gone");
}

TEST(HttpClientTest, RedirectKeepsOnlyTheFinalResponsesHeaders) {
    // Two connections to the same server: the redirect, then the page it points at.
    LocalHttpServer server(
        {LocalHttpServer::Response("302 Found", "Location: /final\r\nX-From-Redirect: 1\r\n", ""),
         LocalHttpServer::Response("200 OK", DATE_LINE, "final")});
    HttpResult result = HttpClient().Get(server.Url("/start"));

    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.response->status, 200);
    EXPECT_EQ(result.response->body, "final");
    EXPECT_EQ(result.response->headers.Find("X-From-Redirect"), nullptr);
    EXPECT_NE(result.response->headers.Find("date"), nullptr);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_TRUE(server.Requests()[1].starts_with("GET /final ")) << server.Requests()[1];
}

TEST(HttpClientTest, RefusedConnectionIsAnError) {
    HttpClient client;
    // Bounds the attempt at five seconds in case the connection hangs instead of being refused.
    client.SetConnectTimeout(std::chrono::milliseconds(5000));
    HttpResult result = client.Get(test::RefusedUrl());
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpClientTest, UnsupportedSchemeIsAnError) {
    HttpResult result = HttpClient().Get("file:///etc/hostname");
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
}

TEST(HttpClientTest, StopRequestAbortsARequestTheServerNeverAnswers) {
    LocalHttpServer server({std::nullopt});
    std::stop_source stop;
    HttpResult result;
    // Declared after the objects it captures, so if the ASSERT below returns early the thread is
    // joined before they are destroyed.
    std::jthread worker([&] { result = HttpClient().Get(server.Url(), stop.get_token()); });
    // Once the request head has arrived, the stop is sure to hit a request in flight rather than
    // one not yet begun.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
    stop.request_stop();
    // The worker writes result without a lock, so it must be joined before result is read.
    worker.join();
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error, "request cancelled");
    // The server counts a client as gone only when its read reports end of stream, so this shows
    // that the abort closed the connection.
    EXPECT_TRUE(server.WaitForClientsLeft(1, std::chrono::seconds(10)));
}
