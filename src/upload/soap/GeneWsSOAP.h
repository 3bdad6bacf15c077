// GeneWsSOAP.h: the laboratory database service as a gSOAP interface header; soapcpp2 reads it
// at build time (-1 -i -s -x) and writes the bindings, the proxy and the service. Never
// compiled by the C++ compiler.
//
// Document/literal SOAP 1.1, children unqualified, SOAPAction "" for every operation. The
// namespace below is a placeholder: the installation's URI replaces it in the generated
// table at start (ServiceNamespace.h), before any proxy exists.

//gsoap ns1 service name: GeneWsSOAP
//gsoap ns1 service type: GeneWs
//gsoap ns1 service port: http://localhost:8080/AlloDatasService/geneUpload
//gsoap ns1 service namespace: urn:allotrace:gene-upload
//gsoap ns1 service transport: http://schemas.xmlsoap.org/soap/http
//gsoap ns1 schema namespace: urn:allotrace:gene-upload
//gsoap ns1 schema elementForm: unqualified
//gsoap ns1 schema attributeForm: unqualified

#import "stlvector.h"

class xsd__base64Binary {
 public:
  unsigned char *__ptr;
  int __size;
  char *id;
  char *type;
  char *options;
  struct soap *soap;
};

class ns1__WS_USCOREGenotype {
 public:
  std::string auditor 1;
  std::string gelRecordID 1;
  std::string well 1;
  std::string panelName 1;
  std::string sampleID 1;
  std::string geneContents 1;
  std::string comments 1;
  std::string samSpecies 1;
  struct soap *soap;
};

class ns1__ArrayOfGenotype {
 public:
  std::vector<ns1__WS_USCOREGenotype *> genotype 0;
  struct soap *soap;
};

class ns1__ArrayOfResults {
 public:
  std::vector<int> resultCode 0;
  struct soap *soap;
};

class ns1__WS_USCOREGenoImage {
 public:
  std::string auditor 1;
  std::string gelRecordID 1;
  std::string well 1;
  std::string sampleID 1;
  std::string dye 1;
  xsd__base64Binary imageContents 1;
  std::string samSpecies 1;
  struct soap *soap;
};

class ns1__WS_USCOREPanel_USCORERequest {
 public:
  std::string auditor 1;
  std::string samSpecies 1;
  struct soap *soap;
};

class ns1__ArrayOfPanels {
 public:
  std::vector<class ns1__WS_USCOREPanel_USCOREResponse *> panel 0;
  struct soap *soap;
};

class ns1__WS_USCOREPanel_USCOREResponse {
 public:
  std::string panelName 1;
  xsd__base64Binary panelContents 1;
  std::string panelVersion 1;
  int panelType 1;
  int panelLength 1;
  struct soap *soap;
};

class ns1__ArrayOfGenoImage {
 public:
  std::vector<ns1__WS_USCOREGenoImage *> image 1;
  struct soap *soap;
};

class ns1__WS_USCOREFsa_USCORERequest {
 public:
  std::string auditor 1;
  std::string samSpecies 1;
  std::string gelBarcode 1;
  std::string panelName 1;
  struct soap *soap;
};

class ns1__WS_USCOREFsa_USCOREResponse {
 public:
  int fsaLenght 1;
  xsd__base64Binary fsaContents 1;
  std::string fsaWell 1;
  struct soap *soap;
};

class ns1__ArrayOfFsa {
 public:
  std::vector<ns1__WS_USCOREFsa_USCOREResponse *> fsa 0;
  struct soap *soap;
};

class ns1__WS_USCOREGel_USCOREPanel_USCORERequest {
 public:
  std::string auditor 1;
  std::string samSpecies 1;
  std::string gelBarcode 1;
  std::string panelName 1;
  struct soap *soap;
};

// The operation elements hold one child each. "nullptr" makes it nillable, so a nil "out"
// reads as a null pointer instead of failing as a missing member.
class _ns1__submitGenotype {
 public:
  ns1__ArrayOfGenotype *in nullptr 1;
  struct soap *soap;
};

class _ns1__submitGenotypeResponse {
 public:
  ns1__ArrayOfResults *out nullptr 1;
  struct soap *soap;
};

class _ns1__submitGenoImage {
 public:
  ns1__ArrayOfGenoImage *in nullptr 1;
  struct soap *soap;
};

class _ns1__submitGenoImageResponse {
 public:
  ns1__ArrayOfResults *out nullptr 1;
  struct soap *soap;
};

class _ns1__downloadPanels {
 public:
  ns1__WS_USCOREPanel_USCORERequest *in nullptr 1;
  struct soap *soap;
};

class _ns1__downloadPanelsResponse {
 public:
  ns1__ArrayOfPanels *out nullptr 1;
  struct soap *soap;
};

class _ns1__downloadFsa {
 public:
  ns1__WS_USCOREFsa_USCORERequest *in nullptr 1;
  struct soap *soap;
};

class _ns1__downloadFsaResponse {
 public:
  ns1__ArrayOfFsa *out nullptr 1;
  struct soap *soap;
};

class _ns1__downloadGelPanel {
 public:
  ns1__WS_USCOREGel_USCOREPanel_USCORERequest *in nullptr 1;
  struct soap *soap;
};

class _ns1__downloadGelPanelResponse {
 public:
  ns1__WS_USCOREPanel_USCOREResponse *out nullptr 1;
  struct soap *soap;
};

//gsoap ns1 service method-protocol: submitGenotype SOAP
//gsoap ns1 service method-style: submitGenotype document
//gsoap ns1 service method-encoding: submitGenotype literal
//gsoap ns1 service method-action: submitGenotype ""
int __ns1__submitGenotype(_ns1__submitGenotype *ns1__submitGenotype,
                          _ns1__submitGenotypeResponse *ns1__submitGenotypeResponse);

//gsoap ns1 service method-protocol: submitGenoImage SOAP
//gsoap ns1 service method-style: submitGenoImage document
//gsoap ns1 service method-encoding: submitGenoImage literal
//gsoap ns1 service method-action: submitGenoImage ""
int __ns1__submitGenoImage(_ns1__submitGenoImage *ns1__submitGenoImage,
                           _ns1__submitGenoImageResponse *ns1__submitGenoImageResponse);

//gsoap ns1 service method-protocol: downloadPanels SOAP
//gsoap ns1 service method-style: downloadPanels document
//gsoap ns1 service method-encoding: downloadPanels literal
//gsoap ns1 service method-action: downloadPanels ""
int __ns1__downloadPanels(_ns1__downloadPanels *ns1__downloadPanels,
                          _ns1__downloadPanelsResponse *ns1__downloadPanelsResponse);

//gsoap ns1 service method-protocol: downloadFsa SOAP
//gsoap ns1 service method-style: downloadFsa document
//gsoap ns1 service method-encoding: downloadFsa literal
//gsoap ns1 service method-action: downloadFsa ""
int __ns1__downloadFsa(_ns1__downloadFsa *ns1__downloadFsa, _ns1__downloadFsaResponse *ns1__downloadFsaResponse);

//gsoap ns1 service method-protocol: downloadGelPanel SOAP
//gsoap ns1 service method-style: downloadGelPanel document
//gsoap ns1 service method-encoding: downloadGelPanel literal
//gsoap ns1 service method-action: downloadGelPanel ""
int __ns1__downloadGelPanel(_ns1__downloadGelPanel *ns1__downloadGelPanel,
                            _ns1__downloadGelPanelResponse *ns1__downloadGelPanelResponse);
