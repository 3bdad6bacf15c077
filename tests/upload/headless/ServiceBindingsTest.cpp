// ServiceBindingsTest.cpp: the generated bindings and proxy against loopback servers: what a
// request looks like on the wire, how odd answers read, time-outs, the namespace setting.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/ClFragConfig.h"
#include "soapGeneWsSOAPProxy.h"
#include "testsupport/TestSupport.h"
#include "testsupport/upload/CannedHttpServer.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "upload/headless/ClServiceUploader.h"
#include "upload/headless/ServiceProxy.h"
#include "upload/soap/ServiceNamespace.h"

using testsupport::CannedHttpServer;
using testsupport::ShortTimeouts;

namespace {

// Sets the service namespace for one scope. The old value is copied in the initializer list,
// before the constructor body overwrites it, and the destructor puts it back even when a failed
// ASSERT leaves the test early.
class ScopedNamespace {
 public:
  explicit ScopedNamespace(const std::string& uri) : saved_(ServiceNamespace()) { SetServiceNamespace(uri); }
  ~ScopedNamespace() { SetServiceNamespace(saved_); }

 private:
  std::string saved_;
};

// Wraps the inner XML in the answer element of downloadPanels. The prefix ns1 is not declared
// here, so the text is only valid inside an envelope that binds it.
std::string Panels(const std::string& out) {
  return "<ns1:downloadPanelsResponse>" + out + "</ns1:downloadPanelsResponse>";
}
std::string Out(const std::string& inner) { return "<out>" + inner + "</out>"; }
std::string Panel(const std::string& members) { return "<panel>" + members + "</panel>"; }
// A complete panel: "QUJD" is Base64 for the three bytes "ABC", which agrees with panelLength 3,
// so Describe() turns it into "A:ABC:0:3:1".
const std::string kMembers =
    "<panelName>A</panelName><panelContents>QUJD</panelContents><panelVersion>1</panelVersion>"
    "<panelType>0</panelType><panelLength>3</panelLength>";
// A SOAP 1.1 fault. The code is inserted with its prefix, as in "SOAP-ENV:Server", because the
// prefix takes part in how the runtime maps the code to a status.
std::string Fault11(const std::string& code) {
  return "<SOAP-ENV:Fault><faultcode>" + code + "</faultcode><faultstring>service says no</faultstring></SOAP-ENV:Fault>";
}

// "null" for no out, else each panel as "name:contents:type:length:version" or "nil".
std::string Describe(const _ns1__downloadPanelsResponse& response) {
  // A missing out and an empty list are kept apart: the first gives "null", the second falls
  // through the loop and gives "[]".
  if (!response.out) return "null";
  std::string text;
  for (const ns1__WS_USCOREPanel_USCOREResponse* p : response.out->panel) {
    if (!text.empty()) text += " ";
    // A nil panel still takes its place in the vector as a null pointer, so it must be tested
    // before any member is read.
    if (!p) {
      text += "nil";
      continue;
    }
    // The contents are raw bytes with no terminator, so their string is built from pointer and
    // size. The length printed after the type is the number the service stated in panelLength, not
    // the size of the decoded bytes.
    text += p->panelName + ":" +
            std::string(reinterpret_cast<const char*>(p->panelContents.__ptr), p->panelContents.__size) + ":" +
            std::to_string(p->panelType) + ":" + std::to_string(p->panelLength) + ":" + p->panelVersion;
  }
  return "[" + text + "]";
}

}  // namespace

// Sends one genotype and compares the recorded request with the expected bytes, so a change in the
// generated bindings that alters the wire format shows up here.
TEST(ServiceBindings, RequestsGoOutAsDocumentLiteralSoap11) {
  // The namespace is set before the proxy exists, and the canned answer below uses the same URI.
  // With differing URIs the answer element would not be recognised as the reply to this operation.
  ScopedNamespace ns("urn:lab.example:genes");
  CannedHttpServer server(CannedHttpServer::Ok(CannedHttpServer::Envelope(
      "<ns1:submitGenotypeResponse><out><resultCode>0</resultCode></out></ns1:submitGenotypeResponse>",
      "urn:lab.example:genes")));
  // The proxy's endpoint is a plain char pointer into this string, so the string needs a name and
  // must be declared before the proxy, which makes it outlive the proxy.
  const std::string url = server.Url();
  GeneWsSOAPProxy proxy;
  ASSERT_EQ(PrepareProxy(proxy, url), SOAP_OK);
  ns1__WS_USCOREGenotype g;
  g.auditor = "alice:pw";
  // Covers two encodings at once: the UTF-8 pair C3 BC must go out unchanged, while "<&>" must
  // arrive as "&lt;&amp;&gt;".
  g.sampleID = "S\xC3\xBC<&>";
  ns1__ArrayOfGenotype array;
  array.genotype = {&g, nullptr};
  _ns1__submitGenotype request;
  request.in = &array;
  _ns1__submitGenotypeResponse response;
  ASSERT_EQ(proxy.submitGenotype(&request, &response), SOAP_OK);
  ASSERT_NE(response.out, nullptr);
  EXPECT_EQ(response.out->resultCode, std::vector<int>{0});

  // Exactly one request, checked with ASSERT because the next line indexes the list.
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string sent = server.Requests()[0];
  const std::string body = testsupport::HttpBody(sent);
  // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
  // test on the request line.
  EXPECT_EQ(sent.rfind("POST /AlloDatasService/geneUpload HTTP/1.1\r\n", 0), 0u);
  // The header must be present with a pair of quotes as its value.
  EXPECT_EQ(testsupport::HttpHeader(sent, "SOAPAction"), "\"\"");
  EXPECT_EQ(testsupport::HttpHeader(sent, "Content-Type"), "text/xml; charset=utf-8");
  // Content-Length counts bytes, not characters: the two-byte letter in sampleID adds two, just as
  // it does in body.size().
  EXPECT_EQ(testsupport::HttpHeader(sent, "Content-Length"), std::to_string(body.size()));
  // One long literal pins the order of the namespace declarations, the order of the members and
  // the lack of whitespace between elements. Members left unset, such as well and comments, still
  // go out as empty elements. It is searched for rather than compared with the whole body, so text
  // before the envelope does not matter.
  EXPECT_NE(body.find("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:ns1=\"urn:lab.example:genes\">"
                      "<SOAP-ENV:Body><ns1:submitGenotype><in><genotype><auditor>alice:pw</auditor>"
                      "<gelRecordID/><well/><panelName/><sampleID>S\xC3\xBC&lt;&amp;&gt;</sampleID><geneContents/>"
                      "<comments/><samSpecies/></genotype></in></ns1:submitGenotype></SOAP-ENV:Body>"
                      "</SOAP-ENV:Envelope>"),
            std::string::npos)
      << body;
  // Marks of the encoded SOAP style, plus the optional Header, must not appear in a
  // document/literal message. The blank in " id=" limits the match to an attribute of that name.
  for (const char* absent : {"Header", "xsi:type", " id=", "href", "encodingStyle"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(body.find(absent), std::string::npos);
  }
  // The null genotype is left out: one item only.
  EXPECT_EQ(body.find("<genotype>", body.find("<genotype>") + 1), std::string::npos);
}

// Each row is one HTTP answer with the status, panels and fault text it must lead to. The rows
// show that member order and member prefixes do not matter, that the first of two equal members
// wins, and that leaving out panelVersion or panelType fails the call. The answer element itself
// is stricter: it must have the right name and namespace.
TEST(ServiceBindings, CannedAnswersReadByTheMessageRules) {
  // Opens a SOAP 1.2 envelope under the prefix env; the rows that use it append the closing tags
  // themselves. The ns1 URI is written out, so it has to equal the namespace in force when the
  // test runs.
  const std::string soap12 =
      "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
      "xmlns:ns1=\"urn:allotrace:gene-upload\"><env:Body>";
  struct Row {
    const char* name;
    // Holds the status line and headers too, so that a row can also describe an answer with no
    // envelope, such as the bare HTTP 500.
    std::string response;  // whole HTTP answer
    // What downloadPanels returns: 0 for success, otherwise a runtime error code or an HTTP
    // status. A 200 is therefore a failure here, since success is 0.
    int status;
    // Every row with a non-zero status expects "null": one bad member costs the whole answer, not
    // just its panel.
    std::string panels;     // Describe() of the response
    const char* faultText;  // or null when none is expected
  } rows[] = {
      {"five members in order", CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(kMembers))))), 0,
       "[A:ABC:0:3:1]", nullptr},
      {"members in another order",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(
           "<panelLength>3</panelLength><panelType>2</panelType><panelVersion>7</panelVersion>"
           "<panelContents>QUJD</panelContents><panelName>A</panelName>"))))),
       0, "[A:ABC:2:3:7]", nullptr},
      {"no panelVersion",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(
           "<panelName>A</panelName><panelContents>QUJD</panelContents><panelType>0</panelType>"
           "<panelLength>3</panelLength>"))))),
       44, "null", nullptr},
      {"no panelType",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(
           "<panelName>A</panelName><panelContents>QUJD</panelContents><panelVersion>1</panelVersion>"
           "<panelLength>3</panelLength>"))))),
       44, "null", nullptr},
      {"nil out", CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels("<out xsi:nil=\"true\"/>"))), 0, "null", nullptr},
      {"empty out", CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels("<out/>"))), 0, "[]", nullptr},
      {"nil panel", CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out("<panel xsi:nil=\"true\"/>")))), 0,
       "[nil]", nullptr},
      {"unknown member and a second panelName skipped",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(
           Panels(Out(Panel(kMembers + "<later><x>1</x></later><panelName>B</panelName>"))))),
       0, "[A:ABC:0:3:1]", nullptr},
      {"members with prefixes",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels("<ns1:out>" + Panel(
           "<ns1:panelName>A</ns1:panelName><x:panelContents xmlns:x=\"urn:x\">QUJD</x:panelContents>"
           "<panelVersion xmlns=\"urn:y\">1</panelVersion><panelType>0</panelType><panelLength>3</panelLength>") +
           "</ns1:out>"))),
       0, "[A:ABC:0:3:1]", nullptr},
      {"must-understand member", CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(
           kMembers + "<x SOAP-ENV:mustUnderstand=\"1\">1</x>"))))),
       8, "null", nullptr},
      {"envelope element out of place",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(kMembers + "<SOAP-ENV:Body/>"))))), 3,
       "null", nullptr},
      {"base64 member of a foreign type",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(
           "<panelName>A</panelName><panelContents xsi:type=\"xsd:string\">QUJD</panelContents>"
           "<panelVersion>1</panelVersion><panelType>0</panelType><panelLength>3</panelLength>"))))),
       4, "null", nullptr},
      // gSOAP 2.8.124 hands back the HTTP status when the body holds another element.
      {"answer in a foreign namespace",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(
           "<f:downloadPanelsResponse xmlns:f=\"urn:other\"><out/></f:downloadPanelsResponse>")),
       200, "null", nullptr},
      {"answer of another operation",
       CannedHttpServer::Ok(CannedHttpServer::Envelope("<ns1:submitGenotypeResponse><out/></ns1:submitGenotypeResponse>")),
       200, "null", nullptr},
      // An empty body reads as no answer: status 0 and no out, which the callers count as
      // nothing received.
      {"empty body", CannedHttpServer::Ok(CannedHttpServer::Envelope("")), 0, "null", nullptr},
      {"Server fault", CannedHttpServer::Ok(CannedHttpServer::Envelope(Fault11("SOAP-ENV:Server"))), 2, "null",
       "service says no"},
      {"Client fault", CannedHttpServer::Ok(CannedHttpServer::Envelope(Fault11("SOAP-ENV:Client"))), 1, "null",
       "service says no"},
      {"MustUnderstand fault", CannedHttpServer::Ok(CannedHttpServer::Envelope(Fault11("SOAP-ENV:MustUnderstand"))), 8,
       "null", "service says no"},
      {"VersionMismatch fault", CannedHttpServer::Ok(CannedHttpServer::Envelope(Fault11("SOAP-ENV:VersionMismatch"))),
       39, "null", "service says no"},
      {"other fault code", CannedHttpServer::Ok(CannedHttpServer::Envelope(Fault11("SOAP-ENV:Busy"))), 12, "null",
       "service says no"},
      {"SOAP 1.2 answer",
       CannedHttpServer::Ok(soap12 + Panels(Out(Panel(kMembers))) + "</env:Body></env:Envelope>"), 0,
       "[A:ABC:0:3:1]", nullptr},
      // gSOAP 2.8.124 knows the fault codes under the prefix "SOAP-ENV" only; under another
      // prefix a fault still fails the call, as the general fault code.
      {"SOAP 1.2 Receiver fault, env prefix",
       CannedHttpServer::Ok(soap12 +
                            "<env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason>"
                            "<env:Text xml:lang=\"en\">later please</env:Text></env:Reason></env:Fault>"
                            "</env:Body></env:Envelope>"),
       12, "null", "later please"},
      {"SOAP 1.2 fault, SOAP-ENV prefix",
       CannedHttpServer::Ok("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\"><SOAP-ENV:Body>"
                            "<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value></SOAP-ENV:Code><SOAP-ENV:Reason>"
                            "<SOAP-ENV:Text xml:lang=\"en\">later please</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>"
                            "</SOAP-ENV:Body></SOAP-ENV:Envelope>"),
       2, "null", "later please"},
      {"SOAP 1.1 fault, soap prefix",
       CannedHttpServer::Ok("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                            "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>x</faultstring></soap:Fault>"
                            "</soap:Body></soap:Envelope>"),
       12, "null", "x"},
      {"HTTP 500 without body", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
       500, "null", nullptr},
      {"malformed Base64",
       CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels(Out(Panel(
           "<panelName>A</panelName><panelContents>Q$$$</panelContents><panelVersion>1</panelVersion>"
           "<panelType>0</panelType><panelLength>3</panelLength>"))))),
       SOAP_END_TAG, "null", nullptr},  // the runtime's own code for it
  };
  // Held for the whole loop, so that a row whose exchange stalls ends soon instead of holding up
  // the run.
  ShortTimeouts timeouts;
  // Server and proxy are made anew for each row, so no error state, fault text or connection
  // carries over into the next one.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CannedHttpServer server(row.response);
    const std::string url = server.Url();
    GeneWsSOAPProxy proxy;
    ASSERT_EQ(PrepareProxy(proxy, url), SOAP_OK);
    ns1__WS_USCOREPanel_USCORERequest in;
    _ns1__downloadPanels request;
    request.in = &in;
    _ns1__downloadPanelsResponse response;
    // EXPECT lets the remaining rows run after a mismatch, and Describe() below then shows what
    // was read in spite of the wrong status.
    EXPECT_EQ(proxy.downloadPanels(&request, &response), row.status);
    EXPECT_EQ(Describe(response), row.panels);
    // Read while the proxy is still alive, since the fault text belongs to it. Rows without a text
    // leave the fault string unchecked.
    if (row.faultText) {
      ASSERT_NE(proxy.soap_fault_string(), nullptr);
      EXPECT_STREQ(proxy.soap_fault_string(), row.faultText);
    }
  }
}

// Repeated resultCode elements must land in the vector in document order, with negative values
// intact. Three codes answer a single image here, so the bindings do not tie the number of codes
// to the number of items sent.
TEST(ServiceBindings, ResultCodesKeepTheirSignAndOrder) {
  CannedHttpServer server(CannedHttpServer::Ok(CannedHttpServer::Envelope(
      "<ns1:submitGenoImageResponse><out><resultCode>3</resultCode><resultCode>-1</resultCode>"
      "<resultCode>0</resultCode></out></ns1:submitGenoImageResponse>")));
  const std::string url = server.Url();
  GeneWsSOAPProxy proxy;
  ASSERT_EQ(PrepareProxy(proxy, url), SOAP_OK);
  ns1__WS_USCOREGenoImage image;
  ns1__ArrayOfGenoImage array;
  array.image = {&image};
  _ns1__submitGenoImage request;
  request.in = &array;
  _ns1__submitGenoImageResponse response;
  ASSERT_EQ(proxy.submitGenoImage(&request, &response), SOAP_OK);
  ASSERT_NE(response.out, nullptr);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas; the
  // one-element lists in the other tests do not need them.
  EXPECT_EQ(response.out->resultCode, (std::vector<int>{3, -1, 0}));
  // An image without bytes still goes out, as an empty element.
  EXPECT_NE(testsupport::HttpBody(server.Requests().at(0)).find("<imageContents></imageContents>"), std::string::npos);
}

// The service never answers, so only the time-out can end the call, and it must end as an error
// with no out rather than as an empty result.
TEST(ServiceBindings, SilentServiceTimesOutAtTheSetting) {
  CannedHttpServer server("", true);
  const std::string url = server.Url();
  // One second, set before PrepareProxy so that the proxy is prepared with it in force.
  ShortTimeouts timeouts(1);
  GeneWsSOAPProxy proxy;
  ASSERT_EQ(PrepareProxy(proxy, url), SOAP_OK);
  ns1__WS_USCOREPanel_USCORERequest in;
  _ns1__downloadPanels request;
  request.in = &in;
  _ns1__downloadPanelsResponse response;
  // steady_clock is used because a change of the system time during the wait would distort the
  // measurement.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(proxy.downloadPanels(&request, &response), SOAP_OK);
  // One second of time-out plus less than one second of slack: a call that ignored the setting, or
  // waited for it twice, would reach the limit and fail.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(response.out, nullptr);
}

TEST(ServiceBindings, ProxyKeepsItsEndpointAndSendsWithoutWaitingWhenNoAnswerIsWanted) {
  {
    SCOPED_TRACE("a fresh proxy falls back on the built-in endpoint and keeps it");
    ShortTimeouts timeouts(1);
    GeneWsSOAPProxy proxy;
    // Set directly on the proxy because this block does not go through PrepareProxy.
    proxy.connect_timeout = 1;
    _ns1__downloadPanelsResponse response;
    // The result is ignored on purpose: whether anything listens on that local port depends on the
    // machine. Only the endpoint the call leaves behind is checked.
    proxy.downloadPanels(nullptr, &response);
    ASSERT_NE(proxy.soap_endpoint, nullptr);
    EXPECT_STREQ(proxy.soap_endpoint, "http://localhost:8080/AlloDatasService/geneUpload");
  }
  CannedHttpServer server(CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels("<out/>"))));
  const std::string url = server.Url();
  GeneWsSOAPProxy proxy;
  ASSERT_EQ(PrepareProxy(proxy, url), SOAP_OK);
  ns1__WS_USCOREPanel_USCORERequest in;
  in.samSpecies = "human";
  _ns1__downloadPanels request;
  request.in = &in;
  {
    SCOPED_TRACE("no response object: the request goes out and the call returns");
    // A null response pointer asks for sending only: the call returns SOAP_OK without reading the
    // answer. That the request really arrived is shown by the count of two further down.
    EXPECT_EQ(proxy.downloadPanels(&request, nullptr), SOAP_OK);
  }
  {
    SCOPED_TRACE("the endpoint set before stays for the next call");
    _ns1__downloadPanelsResponse response;
    // The same proxy is used again without a new PrepareProxy, so this also shows that the
    // send-only call leaves it fit for a normal exchange.
    EXPECT_EQ(proxy.downloadPanels(&request, &response), SOAP_OK);
    EXPECT_EQ(Describe(response), "[]");
    // Compares addresses, not text: the proxy must still hold the very pointer it was given. The
    // check on the built-in endpoint above compares the characters instead.
    EXPECT_EQ(proxy.soap_endpoint, url.c_str());
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const std::string& r : requests) EXPECT_NE(r.find("<samSpecies>human</samSpecies>"), std::string::npos);
}

// An images request with an empty list must be turned down by the service's own parsing, before
// any image handler runs.
TEST(ServiceBindings, ServiceRefusesImagesRequestWithoutImage) {
  testsupport::ScriptedService service;
  // Port 0 means the service did not get a port, so there would be nothing to connect to.
  ASSERT_NE(service.Port(), 0);
  const std::string url = service.Url();
  ShortTimeouts timeouts;
  GeneWsSOAPProxy proxy;
  ASSERT_EQ(PrepareProxy(proxy, url), SOAP_OK);
  ns1__ArrayOfGenoImage none;
  _ns1__submitGenoImage request;
  request.in = &none;
  _ns1__submitGenoImageResponse response;
  EXPECT_NE(proxy.submitGenoImage(&request, &response), SOAP_OK);
  // The client only learns that the call failed; the cause is read on the service side, where the
  // one request served ended in SOAP_OCCURS, the error for an element that occurs too few or too
  // many times.
  EXPECT_EQ(service.ServeResults(1), std::vector<int>{SOAP_OCCURS});
  EXPECT_TRUE(service.ImageCalls().empty());
}

// Follows the namespace from the configuration through InstallDatabaseClient to the envelope of a
// proxy, both a new one and one that has been reset.
TEST(ServiceBindings, NamespaceFromTheSettingReachesEveryProxy) {
  testsupport::ScopedHome home;
  // Restored by hand on the last line, so the checks in between are EXPECTs, which let the test
  // run on to that point after a failure.
  const std::string saved = ServiceNamespace();
  {
    SCOPED_TRACE("without the setting the placeholder stands");
    InstallDatabaseClient();
    EXPECT_EQ(ServiceNamespace(), kDefaultServiceNamespace);
  }
  FragConfig.WriteString("WebService", "Namespace", "urn:lab.example:dna");
  // Writing the setting is not enough: the install has to run again to carry the new value into
  // ServiceNamespace().
  InstallDatabaseClient();
  EXPECT_EQ(ServiceNamespace(), "urn:lab.example:dna");
  CannedHttpServer server(CannedHttpServer::Ok(CannedHttpServer::Envelope(Panels("<out/>"), "urn:lab.example:dna")));
  const std::string url = server.Url();
  struct Row {
    const char* name;
    bool reset;
  } rows[] = {{"a proxy made now", false}, {"after a reset", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // PrepareProxy is left out so that the test shows the proxy picking up the namespace by
    // itself.
    GeneWsSOAPProxy proxy;
    // A reset returns the proxy to its starting state, which must again include the configured
    // namespace. The endpoint is assigned afterwards for the same reason.
    if (row.reset) proxy.reset();
    proxy.soap_endpoint = url.c_str();
    _ns1__downloadPanelsResponse response;
    EXPECT_EQ(proxy.downloadPanels(nullptr, &response), SOAP_OK);
    EXPECT_EQ(Describe(response), "[]");
  }
  // The null request above still produces an envelope, and its ns1 declaration shows which
  // namespace the proxy used.
  for (const std::string& r : server.Requests())
    EXPECT_NE(r.find("xmlns:ns1=\"urn:lab.example:dna\""), std::string::npos);
  FragConfig.WriteString("WebService", "Namespace", "");
  SetServiceNamespace(saved);
}
