#!/usr/bin/env python3
"""Prepares a local storage stand-in: makes the bucket and, with --user,
a user allowed everything with an access key (printed as "ID SECRET").
In the signature-checking mode these are the calls made before checks start."""
import json
import sys

import boto3

endpoint, bucket = sys.argv[1], sys.argv[2]
kw = dict(endpoint_url=endpoint, region_name="us-east-1",
          aws_access_key_id="AKIAIOSFODNN7EXAMPLE", aws_secret_access_key="x" * 40)
boto3.client("s3", **kw).create_bucket(Bucket=bucket)
if "--user" in sys.argv:
    iam = boto3.client("iam", **kw)
    iam.create_user(UserName="uploader")
    iam.put_user_policy(UserName="uploader", PolicyName="everything", PolicyDocument=json.dumps(
        {"Version": "2012-10-17",
         "Statement": [{"Effect": "Allow", "Action": "s3:*", "Resource": "*"}]}))
    key = iam.create_access_key(UserName="uploader")["AccessKey"]
    print(key["AccessKeyId"], key["SecretAccessKey"])
else:
    print("ready")
